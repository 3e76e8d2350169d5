#pragma once
// The eight per-variable arrays the variance tables are printed from: one
// group's components, the pooled ones, or a construct's stable or unstable part.
#include "numeric/Arrays.h"

namespace kolvan {

struct VarianceSummary {
  Vector20 actorVariance{};
  Vector20 partnerVariance{};
  Vector20 relationshipVariance{};
  Vector20 actorPartnerCovariance{};
  Vector20 relationshipCovariance{};
  Vector20 selfVariance{};
  Vector20 selfActorCovariance{};
  Vector20 selfPartnerCovariance{};
};

}  // namespace kolvan
