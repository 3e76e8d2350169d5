library(testthat)
library(kolvan)

test_check("kolvan")
