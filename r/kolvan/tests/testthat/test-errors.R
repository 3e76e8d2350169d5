# What goes wrong reaches R as an error that says what and where.

test_that("the program's messages become R errors of class kolvan_error", {
  skip_without_program()
  ratings <- read_example("missing-ratings")
  error <- tryCatch(srm(like ~ rater * target | team, data = ratings), error = identity)
  expect_s3_class(error, "kolvan_error")
  expect_identical(error$status, 1L)
  # Row 41 of the data frame (line 42 of the table), however the program words it.
  expect_match(conditionMessage(error), paste0(
    "ratings.csv:42: row 41, column 'like': missing value|",
    "ratings.csv: column 'like': missing value in 3 rows: rows 41, 52, 65"))
  expect_match(conditionMessage(error), "group 'B': no row for actor 'gus' and partner 'ida'",
               fixed = TRUE)
  small <- ratings[ratings$team == "A" & !ratings$rater %in% c("dan", "eve") &
                     !ratings$target %in% c("dan", "eve"), ]
  expect_error(srm(like ~ rater * target | team, data = small),
               "group 'A' has 3 persons; a group of three needs --no-reciprocity",
               class = "kolvan_error")
})

test_that("calls that cannot be run are refused before the program runs", {
  ratings <- data.frame(team = "A", rater = "a", target = "b", like = 1, note = "x")
  cases <- list(
    list(quote(srm(like ~ rater + target | team, data = ratings)), "rater \\* target"),
    list(quote(srm(like ~ rater * target | team + x, data = ratings)), "one column"),
    list(quote(srm(log(like) ~ rater * target, data = ratings)), "joined by \\+"),
    list(quote(srm(like ~ rater * target | team, data = ratings, vars = "like")), "not both"),
    list(quote(srm(like ~ rater * target | group, data = ratings)), "no column 'group'"),
    list(quote(srm(note ~ rater * target | team, data = ratings)), "'note' is not numeric"),
    list(quote(srm(like ~ rater * rater | team, data = ratings)), "three different columns"),
    list(quote(srm(data = ratings, vars = "like")), "needs a formula"),
    list(quote(srm(like ~ rater * target, data = ratings, missing = "ignore")), "should be one of"),
    list(quote(srm(like ~ rater * target, data = ratings, keep_files = NA)), "keep_files"),
    list(quote(srm(like ~ rater * target, data = ratings, constructs = c("like", "x"))),
         "named list"),
    list(quote(srm(like ~ rater * target, data = ratings, constructs = list(L = "like;x"))),
         "may not be empty or hold"),
    list(quote(srm(like ~ rater * target | team, data = ratings,
                   persons = data.frame(team = "A", who = "a", age = 3))),
         "no column 'rater' or 'target': name its person column"),
    list(quote(srm(like ~ rater * target | team, data = ratings,
                   persons = data.frame(rater = "a", age = 3))), "no column 'team' in persons"),
    list(quote(srm(like ~ rater * target | team, data = ratings,
                   persons = data.frame(team = "A", rater = "a", age = "old"))),
         "no numeric column"))
  for (case in cases) expect_error(eval(case[[1]]), case[[2]])
})

test_that("a missing or unsuitable program is named with the way to install it", {
  withr_options <- function(value, code) {
    old <- options(kolvan.path = value)
    on.exit(options(old))
    code
  }
  expect_error(withr_options("/nonexistent/kolvan", kolvan_path()),
               "does not exist.*cmake --install", class = "error")
  skip_on_os("windows")
  fake <- tempfile("kolvan-old-")
  writeLines(c("#!/bin/sh", "echo 'kolvan 0.9.0'"), fake)
  Sys.chmod(fake, "755")
  expect_error(withr_options(fake, kolvan_path()), "is version 0.9.0; this package needs 1.x")
  expect_error(set_kolvan_path(fake), "version 0.9.0")
  writeLines(c("#!/bin/sh", "echo 'kolvan 2.0.0'"), fake)
  expect_error(withr_options(fake, kolvan_path()), "is version 2.0.0")
  writeLines(c("#!/bin/sh", "echo 'kolvan 1.4.2'"), fake)
  expect_identical(withr_options(fake, kolvan_version()), "1.4.2")

  # A program of the right version whose JSON results lack the identifiers and effects.
  writeLines(c("#!/bin/sh",
               "case \"$1 $2\" in",
               "  --version*) echo 'kolvan 1.1.0' ;;",
               "  'table --help') ;;",
               "  *) echo '{\"program\": {\"version\": \"1.1.0\"}, \"problems\": [{}]}' > results.json",
               "     : > listing.txt ;;",
               "esac"), fake)
  ratings <- data.frame(team = "A", rater = "a", target = "b", like = 1)
  expect_error(withr_options(fake, srm(like ~ rater * target, data = ratings)),
               "writes no identifiers or effects in its JSON results: install a newer version")
  unlink(fake)
})

test_that("the program named by KOLVAN is found", {
  skip_if(Sys.getenv("KOLVAN") == "", "KOLVAN is not set")
  expect_match(kolvan_version(), "^[0-9]+\\.[0-9]+")
})
