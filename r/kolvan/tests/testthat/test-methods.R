# print, summary, plot and the results page.

test_that("print shows the pooled table with marks; plot and report work", {
  skip_without_program()
  page <- tempfile(fileext = ".html")
  fit <- srm(`  LIKING` ~ actor * partner | group, data = read_example("single-variable"),
             report = page, keep_files = TRUE)
  shown <- capture.output(print(fit))
  expect_match(shown[[1]], "3 groups, 15 persons")
  # The partner variance of this example is significant: its estimate carries the mark.
  expect_true(any(grepl("^  partner variance +1\\.9333\\* +0\\.234 +0\\.4910 +3\\.937 +2 +0\\.0294$",
                        shown)))
  expect_true(any(grepl("Reliability", capture.output(print(summary(fit))))))
  expect_identical(as.data.frame(fit), fit$components)
  expect_true(file.exists(fit$json))
  expect_identical(fit$listing, readLines(file.path(dirname(fit$json), "listing.txt")))
  expect_identical(report(fit, browse = FALSE), normalizePath(page))
  grDevices::pdf(NULL)
  heights <- plot(fit)
  grDevices::dev.off()
  expect_equal(unname(heights[, 1]), c(0, 0.234, 0.766), tolerance = 1e-3)
  unlink(c(page, dirname(fit$json)), recursive = TRUE)

  without_page <- srm(`  LIKING` ~ actor * partner | group,
                      data = read_example("single-variable"))
  expect_true(is.na(without_page$json))
  expect_error(report(without_page), "no results page")

  # A page named relative to the working folder is written there, not in the run's folder.
  folder <- normalizePath(tempfile("page-"), mustWork = FALSE)
  dir.create(folder)
  old <- setwd(folder)
  on.exit({ setwd(old); unlink(folder, recursive = TRUE) })
  relative <- srm(`  LIKING` ~ actor * partner | group, data = read_example("single-variable"),
                  report = "page.html")
  expect_identical(report(relative, browse = FALSE), file.path(folder, "page.html"))
  expect_true(file.size(file.path(folder, "page.html")) > 0)
  expect_error(srm(`  LIKING` ~ actor * partner | group, data = read_example("single-variable"),
                   report = "no-such-folder/page.html"), "there is no folder 'no-such-folder'")
})
