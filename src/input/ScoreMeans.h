#pragma once
// The actor, partner and group means of a group's scores, formed as reading
// forms them: running single-precision sums of divided scores, actor by
// actor, partner by partner, variable by variable. Every source forms them
// this way, so that the means of the same scores are the same floats.
#include "model/GroupSizeFactors.h"
#include "model/RoundRobinData.h"

namespace kolvan {

// Sets the means of the first `persons` persons and `variables` variables to 0.
void clearScoreMeans(int persons, int variables, RoundRobinData& scores);

// Adds score x of actor a for partner p on variable v to the running means.
inline void addScoreToMeans(const GroupSizeFactors& factors, int a, int p, int v, float x,
                            RoundRobinData& scores) {
  scores.actorMeans(a, v) += double(x) / double(factors.sizeLess1);
  scores.partnerMeans(p, v) += double(x) / double(factors.sizeLess1);
  scores.groupMeans(v) += double(x) / double(factors.orderedPairs);
}

// The means of the scores held off the diagonal, formed anew.
void formScoreMeans(const GroupSizeFactors& factors, RoundRobinData& scores);

}  // namespace kolvan
