#pragma once
// The results page of a run from its result record: the header of the run, and per
// problem its setup in words, the pooled results, the group estimates, the
// correlation matrices, the construct shares and the grids of missing ratings. Every
// number keeps the decimals the listing prints it with, and every test, mark and
// interval is the record's.
#include <string>

#include "model/Results.h"
#include "report/page/PageModel.h"

namespace kolvan::page {

// `runDate` is shown as given (the caller reads the clock, so a test can fix it).
ResultsPage pageFromResults(const RunResults& results, const std::string& runDate);

}  // namespace kolvan::page
