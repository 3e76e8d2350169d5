# The tests run the real program: the one named by KOLVAN, else the one on the PATH.
skip_without_program <- function() {
  found <- tryCatch(kolvan_path(), error = function(e) NULL)
  if (is.null(found)) skip("the kolvan program is not installed")
  found
}

skip_without_option <- function(option) {
  skip_if_not(option %in% kolvan:::program_options(kolvan_path()),
              paste("the installed program has no", option))
}

example_table <- function(name) {
  system.file("extdata", paste0(name, ".csv"), package = "kolvan", mustWork = TRUE)
}

read_example <- function(name) read.csv(example_table(name), check.names = FALSE,
                                        stringsAsFactors = FALSE)

# The JSON results of `kolvan table data.csv ARGS` run by hand: on a copy of a bundled
# example's table (and the persons file of the self-and-personality example), or on tables
# given as data frames, list(data.csv = ratings, persons.csv = persons), written by write.csv.
command_line_results <- function(tables, args) {
  folder <- tempfile("cli-")
  dir.create(folder)
  on.exit(unlink(folder, recursive = TRUE))
  if (is.character(tables)) {
    file.copy(example_table(tables), file.path(folder, "data.csv"))
    if (tables == "self-and-personality")
      file.copy(example_table("self-and-personality-persons"), file.path(folder, "persons.csv"))
  } else {
    for (file in names(tables))
      write.csv(tables[[file]], file.path(folder, file), row.names = FALSE, na = "")
  }
  old <- setwd(folder)
  on.exit(setwd(old), add = TRUE, after = FALSE)
  status <- system2(kolvan_path(), shQuote(c("table", "data.csv", args, "--json", "out.json",
                                             "-q")), stdout = FALSE, stderr = FALSE)
  expect_equal(status, 0L)
  jsonlite::fromJSON("out.json", simplifyVector = FALSE)
}

as_na <- function(x) if (is.null(x)) NA_real_ else as.numeric(x)

# A row of components or pooled against a test record of the JSON: its standard error
# (beside the test in component_tests, inside it elsewhere), interval, t, df, p and reason.
expect_test_fields <- function(row, test, se = test$standard_error, reason = test$reason,
                               label = "") {
  expect_equal(nrow(row), 1L, label = label)
  expect_identical(row$se, as_na(se), label = paste(label, "se"))
  expect_identical(row$lower_95, as_na(test$lower_95), label = paste(label, "lower_95"))
  expect_identical(row$upper_95, as_na(test$upper_95), label = paste(label, "upper_95"))
  expect_identical(row$t, as_na(test$t), label = paste(label, "t"))
  expect_identical(row$df, as_na(test$df), label = paste(label, "df"))
  expect_identical(row$p, as_na(test$p), label = paste(label, "p"))
  expect_identical(row$reason, if (is.null(reason)) NA_character_ else reason,
                   label = paste(label, "reason"))
}
