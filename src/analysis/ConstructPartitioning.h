#pragma once
// The construct variance partitioning of a report and the construct means.
#include "analysis/PooledAccumulators.h"
#include "report/ConstructComponents.h"
#include "report/SignificanceMarks.h"
#include "setup/Run.h"
#include "setup/RunOptions.h"

namespace kolvan {

// Shares of stable and unstable variance per construct, then the stable and
// the unstable variance tables, from the construct values the matrix tables
// of the same report left behind.
void partitionConstructs(Printer& out, const RunOptions& options, const SetupTables& tables,
                         ConstructComponents& constructs, SignificanceMarks& marks);

// The pooled mean of each construct: its indicators' pooled means, each
// divided by the number of indicators before it is added.
void printConstructMeans(Printer& out, const RunOptions& options, const SetupTables& tables,
                         const PooledAccumulators& pooled);

}  // namespace kolvan
