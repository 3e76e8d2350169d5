#pragma once
// Self ratings and personality variables of the current group.
#include "numeric/Arrays.h"

namespace kolvan {

struct GroupSelfData {
  Vector20 selfMean{};
  Matrix20 selfCovariance{};         // (j, k), k <= j filled
  Matrix20 selfActorCovariance{};    // row: self measure, column: actor effect
  Matrix20 selfPartnerCovariance{};  // row: self measure, column: partner effect
};

struct GroupPersonalityData {
  Vector20 personalityMean{};
  Matrix20 personalityCovariance{};  // (q, r), r <= q filled
  Vector20 personalityVariance{};
  Matrix20 personalityActorCovariance{};  // row: personality variable, column: dyadic variable
  Matrix20 personalityPartnerCovariance{};
  Matrix20 personalitySelfCovariance{};
};

}  // namespace kolvan
