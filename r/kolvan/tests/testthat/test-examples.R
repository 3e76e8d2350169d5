# The package's numbers are the command line's: srm() on each example's table against the
# JSON that `kolvan table` writes for the same table and options.

pooled_rows <- function(doc) doc$problems[[1]]$pooled$variance_tables$rows
components <- c("actor_variance", "partner_variance", "relationship_variance",
                "actor_partner_covariance", "relationship_covariance")

pick <- function(frame, component, variable, variable2 = NA, level = "variables") {
  frame[frame$level == level & frame$component == component & frame$variable == variable &
          (if (is.na(variable2)) is.na(frame$variable2) else frame$variable2 %in% variable2), ]
}

expect_same_as_command_line <- function(fit, doc) {
  rows <- pooled_rows(doc)
  expect_equal(length(rows), length(fit$variables))
  for (i in seq_along(rows)) for (name in components) {
    got <- pick(fit$pooled, name, fit$variables[[i]])
    cell <- rows[[i]][[name]]
    expect_identical(got$estimate, cell$estimate, label = paste(name, i))
    expect_test_fields(got, cell$test, label = paste(name, i))
  }
  # Every group's estimates, in the program's group order.
  groups <- doc$problems[[1]]$groups
  expect_identical(fit$groups$size, vapply(groups, function(g) as.integer(g$size), 1L))
  for (k in seq_along(groups)) for (i in seq_along(fit$variables)) {
    got <- fit$components[fit$components$group == fit$groups$group[[k]] &
                            fit$components$level == "variables" &
                            fit$components$variable == fit$variables[[i]] &
                            is.na(fit$components$variable2), ]
    expect_identical(got$estimate[match(components, got$component)],
                     vapply(components, function(n) groups[[k]]$estimates[[i]][[n]], 0,
                            USE.NAMES = FALSE))
  }
  # The reliabilities of every group (at its size) and the pooled ones (at the mean size).
  reliability <- function(group, i, effect) {
    r <- fit$reliability
    r$reliability[(if (is.na(group)) is.na(r$group) else r$group %in% group) &
                    r$variable == fit$variables[[i]] & r$effect == effect]
  }
  for (effect in c("actor", "partner")) for (i in seq_along(fit$variables)) {
    name <- paste0(effect, "_reliability")
    expect_identical(vapply(seq_along(groups), function(k) reliability(fit$groups$group[[k]], i,
                                                                        effect), 0),
                     vapply(groups, function(g) as_na(g$estimates[[i]][[name]]$value), 0))
    expect_identical(reliability(NA, i, effect), as_na(rows[[i]][[name]]$value))
  }
}

test_that("every example's pooled and group estimates and tests equal the command line's", {
  skip_without_program()
  cases <- list(
    list(name = "single-variable",
         fit = function(d) srm(`  LIKING` ~ actor * partner | group, data = d),
         args = c("--vars", "  LIKING", "--group-reports")),
    list(name = "missing-ratings",
         fit = function(d) srm(like + trust ~ rater * target | team, data = d,
                               missing = "impute"),
         args = c("--group", "team", "--actor", "rater", "--partner", "target",
                  "--missing", "impute", "--multivariate", "--group-reports")),
    list(name = "unequal-groups",
         fit = function(d) srm(FRIENDLY + COLD ~ actor * partner | group, data = d,
                               test = "jackknife", missing = "drop",
                               options = c("--reverse", "COLD", "--reverse-limit", "10")),
         args = c("--jackknife", "--drop-incomplete", "--reverse", "COLD", "--reverse-limit",
                  "10", "--multivariate", "--group-reports")),
    list(name = "self-and-personality",
         fit = function(d) srm(vars = c("  LIKING", "TALKATIVE "), actor = "actor",
                               partner = "partner", group = "group", data = d, self = TRUE,
                               persons = read_example("self-and-personality-persons"),
                               person_column = "person"),
         args = c("--self", "--persons", "persons.csv", "--person-column", "person",
                  "--multivariate", "--group-reports")),
    list(name = "constructs",
         fit = function(d) srm(~ actor * partner | group, data = d,
                               constructs = list(LIKE = c("LIKE Q", "LIKE B"),
                                                 TRUST = c("TRUST Q", "TRUST B"))),
         args = c("--group-reports", "--constructs", "LIKE=LIKE Q,LIKE B;TRUST=TRUST Q,TRUST B")))
  for (case in cases) {
    fit <- case$fit(read_example(case$name))
    doc <- command_line_results(case$name, case$args)
    expect_s3_class(fit, "kolvan_srm")
    expect_same_as_command_line(fit, doc)
  }
})

test_that("the matrices' covariances between variables are named first variable first", {
  skip_without_program()
  fit <- srm(like + trust ~ rater * target | team, data = read_example("missing-ratings"),
             missing = "impute")
  doc <- command_line_results("missing-ratings", c("--group", "team", "--actor", "rater",
                                                   "--partner", "target", "--missing", "impute",
                                                   "--multivariate"))
  matrices <- doc$problems[[1]]$pooled$matrices
  by_code <- setNames(matrices, vapply(matrices, `[[`, "", "code"))
  pair <- function(component) pick(fit$pooled, component, "like", "trust")
  expect_identical(pair("actor_actor_covariance")$estimate, by_code$AA$covariance[[1]][[2]])
  expect_identical(pair("actor_partner_covariance")$estimate, by_code$AP$covariance[[1]][[2]])
  # The partner effect of like with the actor effect of trust.
  expect_identical(pair("partner_actor_covariance")$estimate, by_code$AP$covariance[[2]][[1]])
  expect_test_fields(pair("interpersonal_relationship_covariance"),
                     by_code[["R'"]]$tests[[1]][[2]])
  expect_identical(pair("intrapersonal_relationship_covariance")$standardized,
                   by_code$RR$correlation[[1]][[2]]$value)
  expect_equal(nrow(fit$pooled[!is.na(fit$pooled$variable2), ]), 6L)
  # Group rows of the same pair come from the group reports.
  expect_true(all(c("A", "B", "C") %in% fit$components$group[!is.na(fit$components$variable2)]))
})

test_that("personality tables and self-dyadic tests are the command line's", {
  skip_without_program()
  persons <- read_example("self-and-personality-persons")
  fit <- srm(vars = c("  LIKING", "TALKATIVE "), actor = "actor", partner = "partner",
             group = "group", data = read_example("self-and-personality"), self = TRUE,
             persons = persons, person_column = "person")
  doc <- command_line_results("self-and-personality",
                              c("--self", "--persons", "persons.csv", "--person-column",
                                "person", "--multivariate"))
  pooled <- doc$problems[[1]]$pooled
  by_code <- setNames(pooled$matrices, vapply(pooled$matrices, `[[`, "", "code"))
  # Rows: the personality variables; columns: the dyadic variables.
  cell <- pick(fit$pooled, "personality_partner_covariance", "EXTRAVERT", "TALKATIVE ")
  expect_identical(cell$estimate, by_code$IP$covariance[[1]][[2]])
  expect_identical(cell$standardized, by_code$IP$correlation[[1]][[2]]$value)
  expect_test_fields(cell, by_code$IP$tests[[1]][[2]])
  expect_identical(pick(fit$pooled, "personality_self_covariance", "ESTEEM", "  LIKING")$estimate,
                   by_code$SI$covariance[[2]][[1]])
  # The self rating of TALKATIVE with the actor effect of LIKING (the diagonal is the
  # variance table's self-actor covariance).
  expect_identical(pick(fit$pooled, "self_actor_covariance", "TALKATIVE ", "  LIKING")$estimate,
                   by_code$SA$covariance[[2]][[1]])
  expect_identical(pick(fit$pooled, "self_actor_covariance", "  LIKING")$estimate,
                   pooled$variance_tables$rows[[1]]$self_actor_covariance)
  variance <- pick(fit$pooled, "personality_variance", "ESTEEM")
  expect_identical(variance$estimate, by_code$II$covariance[[2]][[2]])
  expect_true(is.na(variance$standardized) && is.na(variance$t))

  tests <- fit$self_dyadic_tests
  expect_identical(tests$variable, c("  LIKING", "TALKATIVE "))
  for (i in 1:2) {
    record <- pooled$self_dyadic_tests[[i]]
    expect_identical(tests$self_mean[[i]], record$self_mean)
    expect_identical(tests$dyadic_mean[[i]], record$dyadic_mean)
    expect_test_fields(tests[i, ], record$test)
  }
})

test_that("an undefined test has no t or p and says why, as the command line does", {
  skip_without_program()
  # Two groups with the same ratings: the groups' estimates do not vary.
  team <- read_example("missing-ratings")
  team <- team[team$team == "A", ]
  twice <- rbind(team, transform(team, team = "B"))
  fit <- srm(like ~ rater * target | team, data = twice)
  doc <- command_line_results(list(data.csv = twice),
                              c("--group", "team", "--actor", "rater", "--partner", "target",
                                "--vars", "like"))
  expect_same_as_command_line(fit, doc)
  expect_true(all(is.na(fit$pooled$t) & is.na(fit$pooled$p) & is.na(fit$pooled$se)))
  expect_true(all(nzchar(fit$pooled$reason)))
  shown <- capture.output(print(fit))
  expect_true(any(grepl("^  actor variance +-0\\.5000 +0\\.000 +1$", shown)))
  expect_true(any(grepl("the test is undefined", shown)))
})

test_that("test = 'lashley-bond' gives the program's tests, constructs' stable parts too", {
  skip_without_program()
  skip_without_option("--test")
  constructs <- list(LIKE = c("LIKE Q", "LIKE B"), TRUST = c("TRUST Q", "TRUST B"))
  fit <- srm(`LIKE Q` + `LIKE B` + `TRUST Q` + `TRUST B` ~ actor * partner | group,
             data = read_example("constructs"), test = "lashley-bond", constructs = constructs,
             group_reports = FALSE)
  doc <- command_line_results("constructs", c("--multivariate", "--test", "lashley-bond",
                                              "--constructs",
                                              "LIKE=LIKE Q,LIKE B;TRUST=TRUST Q,TRUST B"))
  records <- doc$problems[[1]]$component_tests
  expect_true(any(vapply(records, function(r) r$component == "stable_actor_variance", NA)))
  for (r in records) {
    stable <- startsWith(r$component, "stable_")
    frame <- if (is.null(r$group)) fit$pooled
             else fit$components[fit$components$group == r$group, ]
    got <- pick(frame, sub("^stable_", "", r$component), r$variable,
                if (is.null(r$variable2)) NA else r$variable2,
                if (stable) "stable_constructs" else "variables")
    label <- paste(r$group, r$component, r$variable, r$variable2)
    expect_test_fields(got, r$test, se = r$standard_error,
                       reason = r$reason %||% r$test$reason, label = label)
    # The test is of the estimate the frame shows (the program's tables keep it in single
    # precision): this catches a component matched to the wrong cell.
    expect_equal(got$estimate, r$estimate, tolerance = 1e-6, label = label)
    expect_identical(got$mark, if (is.null(r$test)) NA_character_
                               else if (r$test$significant) "*" else "")
  }
  # Without group reports a group's pair components come from the records alone.
  expect_equal(nrow(fit$components[fit$components$group == 1 &
                                     !is.na(fit$components$variable2), ]), 6L * 6L)
  expect_match(capture.output(print(fit))[[2]], "Lashley-Bond")
  expect_true(any(capture.output(print(fit)) == "LIKE (stable)"))
  # The chart partitions the variables, not the constructs' parts.
  grDevices::pdf(NULL)
  heights <- plot(fit)
  grDevices::dev.off()
  expect_identical(colnames(heights), fit$variables)
})

test_that("missing = 'impute' with gaps in ratings, self ratings and personality values", {
  skip_without_program()
  ratings <- read_example("self-and-personality")
  persons <- read_example("self-and-personality-persons")
  own <- ratings$actor == ratings$partner
  ratings$`  LIKING`[which(own)[c(2, 9)]] <- NA          # two self ratings
  ratings <- ratings[-which(own)[15], ]                 # a self row left out
  ratings$`TALKATIVE `[which(!own)[c(4, 40)]] <- NA      # two ratings
  persons$ESTEEM[c(3, 20)] <- NA
  persons <- persons[-8, ]                               # a person without a row
  fit <- srm(vars = c("  LIKING", "TALKATIVE "), actor = "actor", partner = "partner",
             group = "group", data = ratings, self = TRUE, missing = "impute",
             persons = persons, person_column = "person")
  doc <- command_line_results(list(data.csv = ratings, persons.csv = persons),
                              c("--self", "--missing", "impute", "--persons", "persons.csv",
                                "--person-column", "person", "--multivariate",
                                "--group-reports"))
  expect_same_as_command_line(fit, doc)
  # Every group lacks a value: each is one of the missing frame's rows, with how many of its
  # persons have each self rating and each personality value.
  records <- lapply(doc$problems[[1]]$groups, `[[`, "missing_ratings")
  expect_identical(fit$missing$group, 1:4)
  expect_identical(fit$missing$imputed_cells,
                   vapply(records, function(m) m$imputed_cells, 0L))
  expect_identical(fit$missing$persons_with_self_rating,
                   vapply(records, function(m) paste(unlist(m$persons_with_self_rating),
                                                     collapse = ", "), ""))
  # ESTEEM is missing for person 3 of group 1 and person 2 of group 4; person 2 of group 2
  # has no row.
  expect_identical(fit$missing$persons_with_personality_value,
                   c("6, 5", "5, 5", "6, 6", "6, 5"))
  expect_identical(fit$self_dyadic_tests$t,
                   vapply(doc$problems[[1]]$pooled$self_dyadic_tests, function(r) r$test$t, 0))
})

test_that("estimator = 'reml' with self ratings and personality values gives the predictions", {
  skip_without_program()
  skip_without_option("--estimator")
  fit <- srm(vars = c("  LIKING", "TALKATIVE "), actor = "actor", partner = "partner",
             group = "group", data = read_example("self-and-personality"), self = TRUE,
             persons = read_example("self-and-personality-persons"), person_column = "person",
             estimator = "reml")
  doc <- command_line_results("self-and-personality",
                              c("--self", "--persons", "persons.csv", "--person-column",
                                "person", "--estimator", "reml"))
  reml <- doc$problems[[1]]$reml
  records <- reml$person_correlations
  # Per variable the self rating and two personality variables, each with two effects, in each
  # of the four groups and pooled.
  expect_equal(nrow(fit$reml_correlations), 2L * 3L * 2L * 5L)
  expect_identical(fit$reml_correlations$correlation,
                   vapply(records, function(r) as_na(r$correlation), 0))
  expect_identical(fit$reml_correlations$p, vapply(records, function(r) as_na(r$test$p), 0))
  pooled <- fit$reml_correlations[is.na(fit$reml_correlations$group), ]
  expect_identical(unique(pooled$measure), c("self", "personality"))
  expect_identical(unique(pooled$personality_variable[pooled$measure == "personality"]),
                   c("EXTRAVERT", "ESTEEM"))
  persons <- unlist(lapply(Filter(function(f) !is.null(f$group) && is.null(f$variable2),
                                  reml$fits),
                           function(f) lapply(f$person_ratings, `[[`, "actor_prediction")))
  expect_identical(fit$reml_predictions$actor_prediction, as.numeric(persons))
  expect_equal(nrow(fit$reml_predictions), 2L * 24L)
  expect_identical(fit$reml_predictions$group[1:6], rep(1L, 6L))
})

test_that("estimator = 'reml' gives the program's likelihood estimates and fits", {
  skip_without_program()
  skip_without_option("--estimator")
  ratings <- read_example("missing-ratings")
  fit <- srm(like + trust ~ rater * target | team, data = ratings, estimator = "reml")
  doc <- command_line_results("missing-ratings", c("--group", "team", "--actor", "rater",
                                                   "--partner", "target", "--multivariate",
                                                   "--estimator", "reml"))
  problem <- doc$problems[[1]]
  records <- Filter(function(r) identical(r$method, "reml"), problem$component_tests)
  teams <- c("A", "B", "C")
  for (r in records) {
    correlation <- endsWith(r$component, "_correlation")
    component <- sub("_correlation$", "_covariance", r$component)
    got <- fit$reml[(if (is.null(r$group)) is.na(fit$reml$group)
                     else fit$reml$group %in% teams[[r$group]]) &
                      fit$reml$component == component & fit$reml$variable == r$variable &
                      (if (is.null(r$variable2)) is.na(fit$reml$variable2)
                       else fit$reml$variable2 %in% r$variable2), ]
    label <- paste(r$group, r$component, r$variable, r$variable2)
    expect_equal(nrow(got), 1L, label = label)
    if (correlation) {
      expect_identical(got$standardized, as_na(r$estimate), label = label)
      expect_identical(got$standardized_se, as_na(r$standard_error), label = label)
      next
    }
    expect_identical(got$estimate, as_na(r$estimate), label = label)
    expect_identical(got$se, as_na(r$standard_error), label = label)
    expect_identical(got$boundary, r$boundary, label = label)
    expect_identical(got$value, as_na(r$test$value), label = label)
    expect_identical(got$p, as_na(r$test$p), label = label)
    expect_identical(got$lower_95, as_na(r$test$lower_95), label = label)
    expect_identical(got$statistic, if (is.null(r$test)) NA_character_ else r$test$statistic)
    expect_identical(got$reason, if (is.null(r$reason)) NA_character_ else r$reason)
  }
  # Per variable five components, per pair six, in each of the three teams and pooled.
  expect_equal(nrow(fit$reml), 4L * (5L + 5L + 6L))
  fits <- problem$reml$fits
  expect_identical(fit$reml_fits$log_likelihood,
                   vapply(fits, function(f) as_na(f$log_likelihood), 0))
  expect_identical(fit$reml_fits$group,
                   vapply(fits, function(f) if (is.null(f$group)) NA_character_
                                             else teams[[f$group]], ""))
  # The moment estimates are those of the same run, the likelihood ones are printed after them.
  expect_identical(fit$pooled$estimate[1], pooled_rows(doc)[[1]]$actor_variance$estimate)
  shown <- capture.output(print(fit))
  expect_true(any(grepl("^Restricted maximum likelihood estimates", shown)))
  expect_true(any(grepl("^  relationship variance +[0-9.]+\\* +[0-9.]+ +z [0-9.]+ +[0-9.]+$",
                        shown)))
  expect_true(any(grepl("likelihood fits", capture.output(summary(fit)), ignore.case = TRUE)))
  expect_null(srm(like ~ rater * target | team, data = ratings, missing = "impute")$reml)
  expect_error(srm(like ~ rater * target | team, data = ratings, estimator = "reml",
                   test = "jackknife"), "jackknife", class = "kolvan_error")
})
