#pragma once
// The straightforward moments, components and jackknife: the loops in their
// prescribed order, one pair of variables at a time, kept as the yardstick
// for the fast path. Same arguments and effects as estimateComponents and JJ.
#include "analysis/PooledAccumulators.h"
#include "estimation/Components.h"
#include "estimation/GroupComponents.h"
#include "input/GroupSizeFactors.h"
#include "input/RoundRobinData.h"
#include "setup/RunOptions.h"

namespace kolvan::reference {

Vector6 solveComponents(const Matrix6& inverse, const Vector6& S, int noReciprocity);

PairEstimates estimatePair(const RoundRobinData& data, const RunOptions& options,
                           const GroupSizeFactors& factors, int v, int w);

void storePair(const PairEstimates& pair, int v, int w, GroupComponents& components);

void estimateComponents(const RoundRobinData& data, const RunOptions& options,
                        const GroupSizeFactors& factors, GroupComponents& components,
                        PooledAccumulators& pooled);

void JJ(RoundRobinData& data, const RunOptions& options, const GroupSizeFactors& factors,
        GroupComponents& components, PooledAccumulators& pooled);

}  // namespace kolvan::reference
