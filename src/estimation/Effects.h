#pragma once
// Actor and partner effects of one group, their squared sums, and the in-place
// round trips the effect tables need (group mean added for display, scores
// turned into relationship effects and back).
#include "analysis/PooledAccumulators.h"
#include "estimation/GroupEffects.h"
#include "input/GroupSizeFactors.h"
#include "input/RoundRobinData.h"
#include "numeric/Arrays.h"
#include "setup/RunOptions.h"

namespace kolvan {

struct EffectCoefficients {
  float K1 = 0.0f;  // (n-1)(n-1) / (n(n-2))
  float K2 = 0.0f;  // (n-1) / (n(n-2))
  float K3 = 0.0f;  // (n-1) / (n-2)
};

// The group's own squared-effect sums, each term divided by n-1 before it is added.
struct EffectSquares {
  Vector20 actor{};    // SA(v)
  Vector20 partner{};  // SP(v)
};

// The self cells (i, i, v) a relationship-effect transform set to 0, kept so
// that the scores can be restored.
using SavedSelfCells = PersonMatrix;  // (person, variable)

EffectCoefficients effectCoefficients(const GroupSizeFactors& factors);

// Actor and partner effects for variables 1..dyadicCount and persons 1..groupSize.
void computeEffects(const RoundRobinData& data, const RunOptions& options,
                    const GroupSizeFactors& factors, GroupEffects& effects);

// Adds SA(v)(n-1) and SP(v)(n-1) to the pooled squared-effect sums and
// returns SA and SP.
EffectSquares addEffectSquares(const GroupEffects& effects, const RunOptions& options,
                               const GroupSizeFactors& factors, PooledAccumulators& pooled);

// The effect computation of one group: effects, then the pooled squared sums.
EffectSquares estimateEffects(const RoundRobinData& data, const RunOptions& options,
                              const GroupSizeFactors& factors, GroupEffects& effects,
                              PooledAccumulators& pooled);

// Adds (then removes) the group mean of each variable to every actor and
// partner effect, in place; the two together make the display round trip.
void addGroupMeans(GroupEffects& effects, const RoundRobinData& data, const RunOptions& options);
void removeGroupMeans(GroupEffects& effects, const RoundRobinData& data, const RunOptions& options);

// Replaces every score by its relationship effect ((x - a) - b) - M. A self
// cell of a variable without self data shows 0; its score is returned.
SavedSelfCells toRelationshipEffects(RoundRobinData& data, const GroupEffects& effects,
                                     const IntVector20& hasSelfData, const RunOptions& options);

// Undoes toRelationshipEffects: ((g + a) + b) + M, and the saved self cells back.
void restoreScores(RoundRobinData& data, const GroupEffects& effects,
                   const IntVector20& hasSelfData, const SavedSelfCells& saved,
                   const RunOptions& options);

}  // namespace kolvan
