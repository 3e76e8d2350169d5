#pragma once
// The analysis of one problem: every group in the order of the data file,
// then the pooled results.
#include "setup/Run.h"
#include "setup/RunOptions.h"

namespace kolvan {

void MAMA(Run& run, RunOptions& options, SetupTables& tables);

}  // namespace kolvan
