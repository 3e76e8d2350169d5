#pragma once
// The analysis of one problem: every group in the order of the data file, the
// pooling across groups, and the pooled report.
#include "analysis/ProblemState.h"
#include "model/ProblemOptions.h"
#include "model/Results.h"
#include "model/SetupTables.h"

namespace kolvan {

// Returns the problem's result record (its groups are the groups processed).
// A fault that stops the run throws FatalError (or a reading error); what was
// printed before it stays printed. With threads above 1 that many threads
// estimate groups side by side while the groups are read, written and pooled
// in their order; the listing and the result files are the same for any
// number of threads.
ProblemResults analyseProblem(const ProblemStreams& streams, const ProblemOptions& options,
                              const SetupTables& tables, int threads = 1);

}  // namespace kolvan
