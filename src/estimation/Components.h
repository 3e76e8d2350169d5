#pragma once
// Method-of-moments variance and covariance components of one group.
#include "analysis/PooledAccumulators.h"
#include "estimation/GroupComponents.h"
#include "input/GroupSizeFactors.h"
#include "input/RoundRobinData.h"
#include "numeric/Arrays.h"
#include "numeric/MatrixInversion.h"
#include "setup/RunOptions.h"

namespace kolvan {

// The six moments of a pair of variables and the six components solved from them:
// T1 actor-actor, T2 actor-partner, T3 partner-actor, T4 partner-partner,
// T5 relationship (intrapersonal), T6 relationship (interpersonal).
struct PairEstimates {
  Vector6 S{};
  Vector6 T{};
};

// T = W S, each T summed in the order m = 1..6; T6 = 0 without reciprocity.
Vector6 solveComponents(const Matrix6& inverse, const Vector6& S, int noReciprocity);

// Moments and components of the pair (v, w), v >= w, for the whole group.
PairEstimates estimatePair(const RoundRobinData& data, const RunOptions& options,
                           const GroupSizeFactors& factors, int v, int w);

// Stores a pair's components; actorPartner(w, v) = T3 is written after
// actorPartner(v, w) = T2, so the diagonal keeps T3.
void storePair(const PairEstimates& pair, int v, int w, GroupComponents& components);

// Every pair v = 1..V, w = 1..v: estimated, stored, and added at once to the
// pooled sums.
void estimateComponents(const RoundRobinData& data, const RunOptions& options,
                        const GroupSizeFactors& factors, GroupComponents& components,
                        PooledAccumulators& pooled);

}  // namespace kolvan
