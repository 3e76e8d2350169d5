#pragma once
// Whether this build reads SPSS, Stata and SAS files: CMake builds without
// ReadStat where libreadstat-dev is missing (or -DKOLVAN_WITH_READSTAT=OFF), and
// the tests that need it are then skipped with the reason.
#include <gtest/gtest.h>

#ifndef KOLVAN_HAVE_READSTAT
#error "KOLVAN_HAVE_READSTAT is set by CMake for the tests"
#endif

// In a test body: skips the test in a build without ReadStat.
#define KOLVAN_SKIP_WITHOUT_READSTAT()                                                    \
  do {                                                                                    \
    if (!KOLVAN_HAVE_READSTAT)                                                            \
      GTEST_SKIP() << "this build has no ReadStat (libreadstat-dev) to read SPSS, Stata " \
                      "and SAS files";                                                    \
  } while (false)
