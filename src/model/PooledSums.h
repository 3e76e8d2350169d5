#pragma once
// Everything summed over the groups of one problem.
#include "model/GroupComponents.h"
#include "numeric/FixedArrays.h"

namespace kolvan {

struct PooledSums {
  int droppedCount = 0;
  VariableVector dyadicMeans{};
  // indexed by ComponentKind: actor, partner, actor-partner, relationship, reciprocity
  std::array<VariableMatrix, kComponentKinds> componentMeans{};
  std::array<VariableMatrix, kComponentKinds> componentSquares{};
  VariableVector totals{};
  VariableVector selfMeans{};
  VariableVector selfDyadicSquares{};
  VariableMatrix selfCov{};
  VariableMatrix selfActorCov{};
  VariableMatrix selfPartnerCov{};
  VariableVector actorEffectSquares{};
  VariableVector partnerEffectSquares{};
  VariableVector personalityMeans{};
  VariableMatrix personalityCov{};
  VariableMatrix personalityActorCov{};
  VariableMatrix personalityPartnerCov{};
  VariableMatrix personalitySelfCov{};
};

}  // namespace kolvan
