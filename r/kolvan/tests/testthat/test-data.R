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
  }
  numbered <- fit(as_numbers)
  expect_identical(numbered$groups$group, c(10, 20, 30))
  expect_identical(numbered$pooled, reference$pooled)
  expect_identical(numbered$person_effects$person, unname(codes[reference$person_effects$person]))
  expect_identical(numbered$missing$group, c(20, 30))
})

test_that("person effects merge with a person-level data frame by the identifiers", {
  skip_without_program()
  fit <- srm(like ~ rater * target | team, data = read_example("missing-ratings"),
             missing = "impute")
  effects <- fit$person_effects
  expect_identical(names(effects)[1:5], c("group", "person", "variable", "actor", "partner"))
  expect_equal(nrow(effects), 16L)
  # Effects are deviations from the group mean: they add up to zero within each group
  # (to the four decimals of the effects file).
  expect_true(all(abs(tapply(effects$actor, effects$group, sum)) < 1e-3))
  persons <- data.frame(team = c("A", "C"), name = c("ann", "pat"), age = c(31, 45))
  merged <- merge(effects, persons, by.x = c("group", "person"), by.y = c("team", "name"))
  expect_equal(nrow(merged), 2L)
  expect_equal(merged$age, c(31, 45))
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
