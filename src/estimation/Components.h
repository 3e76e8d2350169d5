#pragma once
// Method-of-moments variance and covariance components of one group.
#include "estimation/MomentSums.h"
#include "model/GroupComponents.h"
#include "model/GroupSizeFactors.h"
#include "model/RoundRobinData.h"
#include "numeric/MatrixInversion.h"

namespace kolvan {

// The six moments of a pair of variables and the six components solved from
// them, in the column order of the expectation matrix: actor-actor,
// actor-partner, partner-actor, partner-partner, relationship in the same
// direction, relationship in opposite directions.
struct PairEstimates {
  MomentVector moments{};
  MomentVector estimates{};
};

// W S, each component summed in the order m = 1..6; the opposite-direction
// relationship component is 0 without reciprocity.
MomentVector solveComponents(const CoefficientMatrix& inverse, const MomentVector& moments,
                             bool noReciprocity);

// Moments and components of the pair (v, w), v >= w, for the whole group.
PairEstimates estimatePair(const RoundRobinData& data, const GroupSizeFactors& factors,
                           bool noReciprocity, int v, int w);

// Stores a pair's components; actorPartner(w, v) (partner-actor) is written
// after actorPartner(v, w), so the diagonal keeps the partner-actor estimate.
void storePair(const PairEstimates& pair, int v, int w, GroupComponents& components);

// Every pair v = 1..V, w = 1..v of the group.
GroupComponents estimateComponents(const RoundRobinData& data, const GroupSizeFactors& factors,
                                   bool noReciprocity);

// The same, laying the group out in the thread's workspace.
GroupComponents estimateComponents(const RoundRobinData& data, const GroupSizeFactors& factors,
                                   bool noReciprocity, MomentWorkspace& workspace);

}  // namespace kolvan
