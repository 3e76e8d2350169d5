#pragma once
// Regression of each self measure on the same person's actor and partner
// effects, and the covariances of the self measures net of those effects.
#include "model/ConstructComponents.h"
#include "model/Results.h"
#include "numeric/FixedArrays.h"
#include "report/ReportContext.h"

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

// The weights of the variables with self data (where the listing shows them)
// and the residual covariance matrix as the matrix tables of kind 13, its
// construct-level diagonals kept in `constructs`.
struct SelfRegressionRecords {
  SelfRegressionResult weights;
  std::vector<MatrixTableResult> tables;
};
SelfRegressionRecords computeSelfRegression(const ProblemOptions& options,
                                            const SetupTables& tables,
                                            ConstructComponents& constructs,
                                            const SelfRegressionInput& input);

// The weights' table and the title of the residual tables, where the listing
// shows them; the tables themselves are the report's matrices of kind 13.
void printSelfRegressionWeights(const ReportContext& context, const SelfRegressionResult& result);

}  // namespace kolvan
