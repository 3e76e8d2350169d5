#pragma once
// Self ratings and personality variables of the current group.
#include "numeric/FixedArrays.h"

namespace kolvan {

struct GroupSelfData {
  VariableVector selfMean{};
  VariableMatrix selfCovariance{};         // (j, k), k <= j filled
  VariableMatrix selfActorCovariance{};    // row: self measure, column: actor effect
  VariableMatrix selfPartnerCovariance{};  // row: self measure, column: partner effect
};

struct GroupPersonalityData {
  VariableVector personalityMean{};
  VariableMatrix personalityCovariance{};  // (q, r), r <= q filled
  VariableVector personalityVariance{};
  VariableMatrix
      personalityActorCovariance{};  // row: personality variable, column: dyadic variable
  VariableMatrix personalityPartnerCovariance{};
  VariableMatrix personalitySelfCovariance{};
};

}  // namespace kolvan
