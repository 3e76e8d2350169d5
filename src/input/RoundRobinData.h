#pragma once
// One group's round-robin data, reused for every group of a run.
#include "numeric/Arrays.h"

namespace kolvan {

struct RoundRobinData {
  ScoreCube scores{};           // (actor, partner, variable); self ratings on the diagonal
  PersonMatrix actorMeans{};    // (person, variable)
  PersonMatrix partnerMeans{};  // (person, variable)
  Vector20 groupMeans{};
  PersonMatrix personality{};  // (person, personality variable)
};

}  // namespace kolvan
