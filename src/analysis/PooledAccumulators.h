#pragma once
// Everything summed over the groups of one problem.
#include "estimation/GroupComponents.h"
#include "numeric/Arrays.h"

namespace kolvan {

struct PooledAccumulators {
  int droppedCount = 0;
  Vector20 dyadicMeans{};
  // indexed by ComponentKind: actor, partner, actor-partner, relationship, reciprocity
  std::array<Matrix20, kComponentKinds> componentMeans{};
  std::array<Matrix20, kComponentKinds> componentSquares{};
  Vector20 totals{};
  Vector20 selfMeans{};
  Vector20 selfDyadicSquares{};
  Matrix20 selfCov{};
  Matrix20 selfActorCov{};
  Matrix20 selfPartnerCov{};
  Vector20 actorEffectSquares{};
  Vector20 partnerEffectSquares{};
  Vector20 personalityMeans{};
  Matrix20 personalityCov{};
  Matrix20 personalityActorCov{};
  Matrix20 personalityPartnerCov{};
  Matrix20 personalitySelfCov{};
};

}  // namespace kolvan
