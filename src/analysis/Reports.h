#pragma once
// The group report and the pooled report: the headings the analysis prints
// itself, in their order and under their conditions, around the tables.
#include "analysis/PooledCorrelationTests.h"
#include "analysis/ProblemState.h"
#include "setup/Run.h"
#include "setup/RunOptions.h"

namespace kolvan {

void groupReport(Run& run, const RunOptions& options, const SetupTables& tables,
                 ProblemState& state);

void pooledReport(Run& run, const RunOptions& options, const SetupTables& tables,
                  ProblemState& state, int componentDf, PooledCorrelationTests& correlations);

}  // namespace kolvan
