/*
 * Carries self ratings from one group's score diagonal to another's, stored by person and
 * variable, for records that hold none themselves.
 */
#include "input/ProblemSource.h"

namespace kolvan {

void ScoreDiagonal::takeFrom(const RoundRobinData& data) {
  for (int v = 1; v <= data.variables; ++v)
    for (int i = 1; i <= data.persons; ++i) values(i, v) = data.scores(i, i, v);
}

void ScoreDiagonal::copyInto(RoundRobinData& data, int persons, int variables) const {
  for (int v = 1; v <= variables; ++v)
    for (int i = 1; i <= persons; ++i) data.scores(i, i, v) = values(i, v);
}

}  // namespace kolvan
