#pragma once
// Regression of each self measure on the same person's actor and partner
// effects, and the covariances of the self measures net of those effects.
#include "numeric/FixedArrays.h"

namespace kolvan {

// The group's or the pooled matrices the regression is computed from.
struct SelfRegressionInput {
  const VariableMatrix& selfActor;    // self measure i (row) by actor effect j
  const VariableMatrix& selfPartner;  // self measure i (row) by partner effect j
  const VariableMatrix& selfSelf;
  int count = 0;  // dyadic variables
  const Labels& names;
  const VariableVector& actorVariance;
  const VariableVector& partnerVariance;
  const VariableVector& actorPartnerCovariance;
  const VariableMatrix& actorActor;
  const VariableMatrix& partnerPartner;
  const VariableMatrix& actorPartner;  // actor effect i (row) by partner effect j
  const IntegerVector& hasSelfData;
};

// The regression weights of the variables with self data and the covariances
// of the self measures net of the effects (0 where a variable has no self data).
struct SelfRegression {
  VariableVector actorWeight{};
  VariableVector partnerWeight{};
  VariableMatrix residual{};
};
SelfRegression regressSelfMeasures(const SelfRegressionInput& input);

}  // namespace kolvan
