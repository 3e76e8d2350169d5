#pragma once
// Everything summed over the groups of one problem.
#include <vector>

#include "model/GroupComponents.h"
#include "numeric/FixedArrays.h"

namespace kolvan {

// One group's component estimates and size, kept for the tests after the last group.
struct PooledGroup {
  int size = 0;  // persons after drops
  GroupComponents components;
};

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
  // Every group in order: the standard errors are computed from the deviations of the groups'
  // estimates about the pooled estimate, and per group (Lashley-Bond).
  std::vector<PooledGroup> groups;
};

}  // namespace kolvan
