#pragma once
// The construct variance partitioning of a report and the construct means.
#include <vector>

#include "model/ConstructComponents.h"
#include "model/PooledSums.h"
#include "model/ProblemOptions.h"
#include "model/Results.h"
#include "model/SetupTables.h"

namespace kolvan {

// Shares of stable and unstable variance per construct, then the values of the
// stable and the unstable variance tables, from the construct values the
// matrix tables of the same report computed.
ConstructPartitionResult partitionConstructs(const ProblemOptions& options,
                                             const SetupTables& tables,
                                             const ConstructComponents& constructs,
                                             bool selfMeasures);

// The pooled mean of each construct: its indicators' pooled means, each
// divided by the number of indicators before it is added.
std::vector<NamedValue> constructMeans(const ProblemOptions& options, const SetupTables& tables,
                                       const PooledSums& pooled);

}  // namespace kolvan
