#pragma once
// The actor and partner effects of one group with their listing, the
// individual differences records and the relationship effects.
#include "analysis/PooledAccumulators.h"
#include "estimation/GroupEffects.h"
#include "input/GroupSizeFactors.h"
#include "input/RoundRobinData.h"
#include "setup/Run.h"
#include "setup/RunOptions.h"

namespace kolvan {

void ESSE(Run& run, const RunOptions& options, const SetupTables& tables,
          const GroupSizeFactors& factors, RoundRobinData& data, GroupEffects& effects,
          const IntVector20& hasSelfData, PooledAccumulators& pooled);

}  // namespace kolvan
