#pragma once
// One group's round-robin data. The driver keeps one for the whole run, so
// that a diagonal the data never fill keeps what an earlier group stored there.
#include "numeric/FixedArrays.h"

namespace kolvan {

struct RoundRobinData {
  int persons = 0;              // n, after drops
  int variables = 0;            // dyadic variables
  ScoreCube scores{};           // (actor, partner, variable); self ratings on the diagonal
  PersonMatrix actorMeans{};    // (person, variable)
  PersonMatrix partnerMeans{};  // (person, variable)
  VariableVector groupMeans{};
  PersonMatrix personality{};  // (person, personality variable)
};

}  // namespace kolvan
