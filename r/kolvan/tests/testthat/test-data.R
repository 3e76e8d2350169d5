# The data frames researchers bring: text, factor, number and labelled identifiers, tibbles,
# labelled scores with their own missing codes.

labelled <- function(values, labels, ...) {
  structure(values, labels = labels, ..., class = c("haven_labelled", "vctrs_vctr", "double"))
}

test_that("identifiers of any kind give the same estimates, keyed by the data's own values", {
  skip_without_program()
  ratings <- read_example("missing-ratings")
  people <- sort(unique(c(ratings$rater, ratings$target)))
  codes <- setNames(as.numeric(seq_along(people)), people)
  as_factors <- transform(ratings, team = factor(team, levels = c("C", "B", "A")),
                          rater = factor(rater), target = factor(target))
  as_labelled <- ratings
  as_labelled$rater <- labelled(unname(codes[ratings$rater]), codes)
  as_labelled$target <- labelled(unname(codes[ratings$target]), codes)
  as_labelled$team <- labelled(c(A = 1, B = 2, C = 3)[ratings$team], c(A = 1, B = 2, C = 3))
  as_numbers <- transform(ratings, rater = unname(codes[rater]), target = unname(codes[target]),
                          team = c(A = 10, B = 20, C = 30)[team])
  as_tibble <- ratings
  class(as_tibble) <- c("tbl_df", "tbl", "data.frame")
  # Texts that read as numbers, which the program writes in its own form ("007" as "7").
  odd <- setNames(c("007", "-2", "1.50", "1e3", "x y"), c("ann", "ben", "cat", "dan", "eve"))
  as_odd_texts <- ratings
  for (column in c("rater", "target")) {
    renamed <- !is.na(odd[ratings[[column]]])
    as_odd_texts[[column]][renamed] <- odd[ratings[[column]][renamed]]
  }

  fit <- function(d) srm(like + trust ~ rater * target | team, data = d, missing = "impute")
  reference <- fit(ratings)
  expect_identical(reference$groups$group, c("A", "B", "C"))
  expect_identical(unique(reference$person_effects$person[reference$person_effects$group == "B"]),
                   c("fay", "gus", "hal", "ida", "jon"))
  for (variant in list(as_factors, as_labelled, as_tibble)) {
    other <- fit(variant)
    expect_identical(other$pooled, reference$pooled)
    expect_identical(other$components, reference$components)
    expect_identical(other$person_effects, reference$person_effects)
    expect_identical(other$dyad_effects, reference$dyad_effects)
  }
  texts <- fit(as_odd_texts)
  expect_identical(texts$pooled, reference$pooled)
  renamed <- function(x) ifelse(is.na(odd[x]), x, odd[x])
  expect_identical(texts$person_effects$person, unname(renamed(reference$person_effects$person)))
  expect_identical(texts$dyad_effects$partner, unname(renamed(reference$dyad_effects$partner)))
  numbered <- fit(as_numbers)
  expect_identical(numbered$groups$group, c(10, 20, 30))
  expect_identical(numbered$pooled, reference$pooled)
  expect_identical(numbered$person_effects$person, unname(codes[reference$person_effects$person]))
  expect_identical(numbered$missing$group, c(20, 30))
})

test_that("person and dyad effects have the JSON's digits and merge by the identifiers", {
  skip_without_program()
  ratings <- read_example("missing-ratings")
  fit <- srm(like ~ rater * target | team, data = ratings, missing = "impute")
  doc <- command_line_results("missing-ratings", c("--group", "team", "--actor", "rater",
                                                   "--partner", "target", "--vars", "like",
                                                   "--missing", "impute"))
  effects <- fit$person_effects
  records <- doc$problems[[1]]$person_effects
  expect_identical(names(effects)[1:6],
                   c("group", "person", "variable", "set", "actor_effect", "partner_effect"))
  expect_equal(nrow(effects), 16L)
  expect_identical(effects$actor_effect, vapply(records, function(r) as_na(r$actor_effect), 0))
  expect_identical(effects$partner_effect,
                   vapply(records, function(r) as_na(r$partner_effect), 0))

  persons <- data.frame(team = c("A", "C"), name = c("ann", "pat"), age = c(31, 45))
  merged <- merge(persons, effects, by.x = c("team", "name"), by.y = c("group", "person"))
  expect_identical(merged$age, c(31, 45))
  expect_identical(merged$actor_effect, c(records[[1]]$actor_effect,
                                          effects$actor_effect[effects$person == "pat"]))

  # Every ordered pair of the persons analysed, 20 + 20 + 30 in groups of 5, 5 and 6; in the
  # complete group A a relationship effect is the rating less the rater's actor effect, the
  # target's partner effect and the group mean.
  dyads <- fit$dyad_effects
  expect_equal(nrow(dyads), 70L)
  # Missing in like: the two ratings of a dyad of B, three of C.
  expect_identical(sum(dyads$imputed), 5L)
  a <- merge(merge(dyads[dyads$group == "A", ],
                   setNames(effects[, c("group", "person", "actor_effect")],
                            c("group", "actor", "actor_effect"))),
             setNames(effects[, c("group", "person", "partner_effect")],
                      c("group", "partner", "partner_effect")))
  expect_equal(nrow(a), 20L)
  team_a <- ratings[ratings$team == "A", ]
  expect_identical(a$score, as.numeric(team_a$like[match(paste(a$actor, a$partner),
                                                         paste(team_a$rater, team_a$target))]))
  expect_equal(a$relationship_effect,
               a$score - a$actor_effect - a$partner_effect - mean(a$score), tolerance = 1e-6)
})

test_that("a single group, self ratings left out, and labelled missing codes", {
  skip_without_program()
  ratings <- read_example("missing-ratings")
  team_a <- ratings[ratings$team == "A", ]
  single <- srm(like ~ rater * target, data = team_a, test = "jackknife")
  grouped <- srm(like ~ rater * target | team, data = team_a, test = "jackknife")
  expect_identical(single$pooled, grouped$pooled)
  expect_equal(nrow(single$groups), 1L)

  # Rows of self ratings are ignored without self = TRUE.
  with_self <- rbind(team_a, data.frame(team = "A", rater = "ann", target = "ann", like = 7,
                                        trust = 7))
  expect_identical(srm(like ~ rater * target, data = with_self, test = "jackknife")$pooled,
                   single$pooled)

  # An SPSS missing code (99 declared missing) counts as missing, as NA does.
  gap <- ratings
  gap$like[5] <- NA
  coded <- ratings
  coded$like[5] <- 99
  coded$like <- labelled(coded$like, c(refused = 99), na_values = 99)
  expect_identical(srm(like ~ rater * target | team, data = coded, missing = "impute")$pooled,
                   srm(like ~ rater * target | team, data = gap, missing = "impute")$pooled)
})

test_that("the program's warnings reach R and a group left out is not in the result", {
  skip_without_program()
  ratings <- read_example("missing-ratings")
  gone <- c("kim", "lee", "max")
  ratings$like[ratings$rater %in% gone | ratings$target %in% gone] <- NA
  expect_warning(fit <- srm(like ~ rater * target | team, data = ratings, missing = "impute"),
                 "group 'C' is left out: 3 persons have enough ratings")
  expect_identical(fit$groups$group, c("A", "B"))
  expect_identical(unique(fit$components$group), c("A", "B"))
  expect_identical(unique(fit$person_effects$group), c("A", "B"))
})
