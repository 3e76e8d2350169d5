#pragma once
// Actor and partner effects of one group, their squared sums, and the in-place
// round trips the effect tables need (group mean added for display, scores
// turned into relationship effects and back).
#include "model/GroupEffects.h"
#include "model/GroupSizeFactors.h"
#include "model/RoundRobinData.h"

namespace kolvan {

// The weights of the effect formulas: the person's own marginal mean, the other
// marginal mean and the group mean.
struct EffectCoefficients {
  float ownMean = 0.0f;    // (n-1)(n-1) / (n(n-2))
  float otherMean = 0.0f;  // (n-1) / (n(n-2))
  float groupMean = 0.0f;  // (n-1) / (n-2)
};

// The group's own squared-effect sums, each term divided by n-1 before it is added.
struct EffectSquares {
  VariableVector actor{};
  VariableVector partner{};
};

// The self cells (i, i, v) a relationship-effect transform set to 0, kept so
// that the scores can be restored.
using SavedSelfCells = PersonMatrix;  // (person, variable)

EffectCoefficients effectCoefficients(const GroupSizeFactors& factors);

// Actor and partner effects of every variable and person of the group.
GroupEffects estimateEffects(const RoundRobinData& data, const GroupSizeFactors& factors);

// The squared-effect sums of the group, per variable.
EffectSquares effectSquares(const GroupEffects& effects, const RoundRobinData& data,
                            const GroupSizeFactors& factors);

// Adds (then removes) the group mean of each variable to every actor and
// partner effect, in place; the two together make the display round trip,
// after which the effects may differ from before in the last bit.
void addGroupMeans(GroupEffects& effects, const RoundRobinData& data);
void removeGroupMeans(GroupEffects& effects, const RoundRobinData& data);

// Replaces every score by its relationship effect ((x - a) - b) - M. A self
// cell of a variable without self data shows 0; its score is returned.
SavedSelfCells toRelationshipEffects(RoundRobinData& data, const GroupEffects& effects,
                                     const IntegerVector& hasSelfData);

// Undoes toRelationshipEffects: ((g + a) + b) + M, and the saved self cells back.
void restoreScores(RoundRobinData& data, const GroupEffects& effects,
                   const IntegerVector& hasSelfData, const SavedSelfCells& saved);

}  // namespace kolvan
