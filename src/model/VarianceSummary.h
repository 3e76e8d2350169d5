#pragma once
// The eight per-variable arrays the variance tables are computed from: one
// group's components, the pooled ones, or a construct's stable or unstable part.
#include "numeric/FixedArrays.h"

namespace kolvan {

struct VarianceSummary {
  VariableVector actorVariance{};
  VariableVector partnerVariance{};
  VariableVector relationshipVariance{};
  VariableVector actorPartnerCovariance{};
  VariableVector relationshipCovariance{};
  VariableVector selfVariance{};
  VariableVector selfActorCovariance{};
  VariableVector selfPartnerCovariance{};
};

}  // namespace kolvan
