#pragma once
// Reading one group's round-robin data from the data file.
#include "analysis/PooledAccumulators.h"
#include "input/GroupHeader.h"

namespace kolvan {

// Reads the group's records (dropped persons read and discarded), reverses
// the scores of reversed variables, forms the actor, partner and group means
// as running single-precision sums of divided scores, adds the weighted group
// means to the pooled means and prints the means, marginal means and raw data
// as the options ask.
void BABY(Run& run, const RunOptions& options, const SetupTables& tables,
          const GroupFormats& formats, const GroupSizeFactors& factors, RoundRobinData& data,
          PooledAccumulators& pooled);

}  // namespace kolvan
