/*
 * Forms the means anew by the same additions, in the order actor, partner, variable, because a
 * float sum depends on the order of its terms.
 */
#include "input/ScoreMeans.h"

namespace kolvan {

void clearScoreMeans(int persons, int variables, RoundRobinData& scores) {
  for (int v = 1; v <= variables; ++v) {
    scores.groupMeans(v) = 0.0f;
    for (int p = 1; p <= persons; ++p) {
      scores.actorMeans(p, v) = 0.0f;
      scores.partnerMeans(p, v) = 0.0f;
    }
  }
}

void formScoreMeans(const GroupSizeFactors& factors, RoundRobinData& scores) {
  clearScoreMeans(scores.persons, scores.variables, scores);
  for (int a = 1; a <= scores.persons; ++a)
    for (int p = 1; p <= scores.persons; ++p) {
      // Self ratings on the diagonal enter no mean.
      if (p == a) continue;
      for (int v = 1; v <= scores.variables; ++v)
        addScoreToMeans(factors, a, p, v, scores.scores(a, p, v), scores);
    }
}

}  // namespace kolvan
