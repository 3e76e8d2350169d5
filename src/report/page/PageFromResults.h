#pragma once
// The results page of a run from its result record: the header of the run, and per
// problem its setup in words, the pooled results, the group estimates, the
// correlation matrices, the construct shares and the grids of missing ratings. Every
// number keeps the decimals the listing prints it with.
#include <string>

#include "model/Results.h"
#include "report/page/PageModel.h"

namespace kolvan::page {

// Decimals of the numbers as the listing prints them.
inline constexpr int kComponentDecimals = 3;  // variances, shares, reliabilities, correlations
// The matrix tables and their t values; also the covariances, which the listing prints only
// in its covariance matrices.
inline constexpr int kMatrixDecimals = 4;

// `runDate` is shown as given (the caller reads the clock, so a test can fix it).
ResultsPage pageFromResults(const RunResults& results, const std::string& runDate);

}  // namespace kolvan::page
