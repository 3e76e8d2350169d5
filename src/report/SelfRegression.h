#pragma once
// Regression of each self measure on the same person's actor and partner
// effects, and the covariances of the self measures net of those effects.
#include "numeric/Arrays.h"
#include "report/ReportState.h"

namespace kolvan {

// The group's or the pooled matrices the regression is computed from.
struct SelfRegressionInput {
  const Matrix20& selfActor;    // self measure i (row) by actor effect j
  const Matrix20& selfPartner;  // self measure i (row) by partner effect j
  const Matrix20& selfSelf;
  int count = 0;  // dyadic variables
  const Labels& names;
  const Vector20& actorVariance;
  const Vector20& partnerVariance;
  const Vector20& actorPartnerCovariance;
  const Matrix20& actorActor;
  const Matrix20& partnerPartner;
  const Matrix20& actorPartner;  // actor effect i (row) by partner effect j
};

// Prints the weights of the variables with self data, then passes the
// residual covariance matrix to the matrix tables as kind 13. The weights and
// the residual matrix are kept in `state`.
void SELFY(const ReportContext& context, ReportState& state, const SelfRegressionInput& input,
           const IntVector20& hasSelfData);

}  // namespace kolvan
