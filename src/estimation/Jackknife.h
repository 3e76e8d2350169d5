#pragma once
// Jackknife t values of one group's components: every person left out in turn,
// the components estimated again for the reduced group, and each full-group
// estimate divided by the spread of its leave-one-out estimates.
#include "analysis/PooledAccumulators.h"
#include "estimation/GroupComponents.h"
#include "input/GroupSizeFactors.h"
#include "input/RoundRobinData.h"
#include "setup/RunOptions.h"

namespace kolvan {

// Writes components.jackknifeT and adds (n-1)^2 J to pooled.componentSquares.
// The group, actor and partner means are scaled to sums during the call and
// scaled back at its end (possibly differing in the last bit).
void JJ(RoundRobinData& data, const RunOptions& options, const GroupSizeFactors& factors,
        GroupComponents& components, PooledAccumulators& pooled);

}  // namespace kolvan
