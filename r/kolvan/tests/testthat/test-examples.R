# The package's numbers are the command line's: srm() on each example's table against the
# JSON that `kolvan table` writes for the same table and options.

pooled_rows <- function(doc) doc$problems[[1]]$pooled$variance_tables$rows
components <- c("actor_variance", "partner_variance", "relationship_variance",
                "actor_partner_covariance", "relationship_covariance")

expect_same_as_command_line <- function(fit, doc) {
  rows <- pooled_rows(doc)
  expect_equal(length(rows), length(fit$variables))
  for (i in seq_along(rows)) for (name in components) {
    got <- fit$pooled[fit$pooled$variable == fit$variables[[i]] & is.na(fit$pooled$variable2) &
                        fit$pooled$component == name, ]
    expect_equal(nrow(got), 1L)
    cell <- rows[[i]][[name]]
    expect_identical(got$estimate, cell$estimate, label = paste(name, i))
    expect_identical(got$t, cell$test$t)
    expect_identical(got$df, as.numeric(cell$test$df))
    expect_identical(got$p, cell$test$p)
    expect_equal(got$se, abs(cell$estimate / cell$test$t))
  }
  # Every group's estimates, in the program's group order.
  groups <- doc$problems[[1]]$groups
  expect_identical(fit$groups$size, vapply(groups, function(g) as.integer(g$size), 1L))
  for (k in seq_along(groups)) for (i in seq_along(fit$variables)) {
    got <- fit$components[fit$components$group == fit$groups$group[[k]] &
                            fit$components$variable == fit$variables[[i]] &
                            is.na(fit$components$variable2), ]
    expect_identical(got$estimate[match(components, got$component)],
                     vapply(components, function(n) groups[[k]]$estimates[[i]][[n]], 0,
                            USE.NAMES = FALSE))
  }
}

test_that("every example's pooled and group estimates equal the command line's", {
  skip_without_program()
  persons <- example_table("self-and-personality-persons")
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
                               options = c("--persons", persons, "--person-column", "person")),
         args = c("--self", "--persons", "persons.csv", "--person-column", "person",
                  "--multivariate", "--group-reports")),
    list(name = "constructs",
         fit = function(d) srm(~ actor * partner | group, data = d),
         args = c("--group-reports")))
  for (case in cases) {
    fit <- case$fit(read_example(case$name))
    doc <- command_line_results(case$name, case$args)
    expect_s3_class(fit, "kolvan_srm")
    expect_same_as_command_line(fit, doc)
  }
})

test_that("a pair of variables gives the covariances between them as the matrices hold them", {
  skip_without_program()
  fit <- srm(like + trust ~ rater * target | team, data = read_example("missing-ratings"),
             missing = "impute")
  doc <- command_line_results("missing-ratings", c("--group", "team", "--actor", "rater",
                                                   "--partner", "target", "--missing", "impute",
                                                   "--multivariate"))
  matrices <- doc$problems[[1]]$pooled$matrices
  by_code <- setNames(matrices, vapply(matrices, `[[`, "", "code"))
  pair <- function(component, first) fit$pooled[fit$pooled$component == component &
                                                 fit$pooled$variable == first &
                                                 !is.na(fit$pooled$variable2), ]
  expect_identical(pair("actor_actor_covariance", "like")$estimate,
                   by_code$AA$covariance[[1]][[2]])
  expect_identical(pair("actor_partner_covariance", "like")$estimate,
                   by_code$AP$covariance[[1]][[2]])
  # The partner effect of like with the actor effect of trust.
  expect_identical(pair("partner_actor_covariance", "like")$estimate,
                   by_code$AP$covariance[[2]][[1]])
  expect_identical(pair("interpersonal_relationship_covariance", "like")$t,
                   by_code[["R'"]]$tests[[1]][[2]]$t)
  expect_identical(pair("intrapersonal_relationship_covariance", "like")$standardized,
                   by_code$RR$correlation[[1]][[2]]$value)
  expect_equal(nrow(fit$pooled[!is.na(fit$pooled$variable2), ]), 6L)
  # Group rows of the same pair come from the group reports.
  expect_true(all(c("A", "B", "C") %in% fit$components$group[!is.na(fit$components$variable2)]))
})

test_that("test = 'lashley-bond' gives the program's Lashley-Bond tests", {
  skip_without_program()
  skip_if_not("--test" %in% kolvan:::program_options(kolvan_path()),
              "the installed program has no --test")
  fit <- srm(`LIKE Q` + `LIKE B` ~ actor * partner | group, data = read_example("constructs"),
             test = "lashley-bond")
  doc <- command_line_results("constructs", c("--vars", "LIKE Q,LIKE B", "--multivariate",
                                              "--group-reports", "--test", "lashley-bond"))
  records <- Filter(function(r) is.null(r$group), doc$problems[[1]]$component_tests)
  expect_gt(length(records), 10L)
  for (r in records) {
    got <- fit$pooled[fit$pooled$variable == r$variable & fit$pooled$component == r$component &
                        (if (is.null(r$variable2)) is.na(fit$pooled$variable2)
                         else fit$pooled$variable2 %in% r$variable2), ]
    expect_equal(nrow(got), 1L, label = paste(r$component, r$variable, r$variable2))
    expect_identical(got$se, if (is.null(r$standard_error)) NA_real_ else r$standard_error)
    expect_identical(got$t, if (is.null(r$test)) NA_real_ else r$test$t)
    expect_identical(got$p, if (is.null(r$test)) NA_real_ else r$test$p)
  }
  expect_match(capture.output(print(fit))[[2]], "Lashley-Bond")
})
