#pragma once
// Personality variables of each group: their means, their covariances among
// themselves and with the actor and partner effects, and the pooled sums.
#include "analysis/PooledAccumulators.h"
#include "analysis/SelfData.h"
#include "estimation/GroupEffects.h"
#include "input/GroupSizeFactors.h"
#include "input/RoundRobinData.h"
#include "layout/Printer.h"
#include "setup/RunOptions.h"

namespace kolvan {

// The group's personality means (printed when groupDetail is 1), covariances
// (q, r) with r <= q, covariances with the actor and partner effects and
// variances, each added to the pooled sums. Does nothing when
// personalityCount is 0.
void groupPersonality(Printer& out, const RunOptions& options, const SetupTables& tables,
                      const RoundRobinData& data, const GroupEffects& effects,
                      const GroupSizeFactors& factors, int groupDetail,
                      GroupPersonalityData& personality, PooledAccumulators& pooled);

}  // namespace kolvan
