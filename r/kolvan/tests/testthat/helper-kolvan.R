# The tests run the real program: the one named by KOLVAN, else the one on the PATH.
skip_without_program <- function() {
  found <- tryCatch(kolvan_path(), error = function(e) NULL)
  if (is.null(found)) skip("the kolvan program is not installed")
  found
}

example_table <- function(name) {
  system.file("extdata", paste0(name, ".csv"), package = "kolvan", mustWork = TRUE)
}

read_example <- function(name) read.csv(example_table(name), check.names = FALSE,
                                        stringsAsFactors = FALSE)

# The JSON results of `kolvan table` run by hand on a copy of a bundled table.
command_line_results <- function(name, args) {
  folder <- tempfile("cli-")
  dir.create(folder)
  on.exit(unlink(folder, recursive = TRUE))
  file.copy(example_table(name), file.path(folder, "data.csv"))
  if (name == "self-and-personality")
    file.copy(example_table("self-and-personality-persons"), file.path(folder, "persons.csv"))
  old <- setwd(folder)
  on.exit(setwd(old), add = TRUE, after = FALSE)
  status <- system2(kolvan_path(), shQuote(c("table", "data.csv", args, "--json", "out.json",
                                             "-q")), stdout = FALSE, stderr = FALSE)
  expect_equal(status, 0L)
  jsonlite::fromJSON("out.json", simplifyVector = FALSE)
}
