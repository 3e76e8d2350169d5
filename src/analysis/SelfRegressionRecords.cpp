/*
 * Runs the self regression once and turns its result into the two records a report takes: the
 * weights of the variables with self data, and the residual covariances as matrix tables. The
 * weights are gathered only when the listing shows tables, while the matrix tables are computed on
 * every call.
 */
#include "analysis/SelfRegressionRecords.h"

#include "model/TableKind.h"
#include "report/MatrixTables.h"

namespace kolvan {

SelfRegressionRecords computeSelfRegression(const ProblemOptions& options,
                                            const SetupTables& tables,
                                            ConstructComponents& constructs,
                                            const SelfRegressionInput& input) {
  const int n = input.count;
  const SelfRegression regression = regressSelfMeasures(input);
  SelfRegressionRecords result;
  if (options.listsTables()) {
    for (int i = 1; i <= n; ++i) {
      // A skipped variable leaves no gap in the list, so an entry is known by the index stored in
      // it and not by its position.
      if (input.hasSelfData(i) == 0) continue;
      result.weights.weights.push_back(
          {i, recordName(input.names(i)), regression.actorWeight(i), regression.partnerWeight(i)});
    }
  }
  const VariableMatrix& W = regression.residual;
  // Rows and columns are the same self measures, so the diagonal serves both as variances: with n
  // = 3, d holds W(1,1), W(2,2) and W(3,3).
  VariableVector d{};
  for (int k = 1; k <= n; ++k) d(k) = W(k, k);
  result.tables = computeMatrixTables(options, tables, constructs,
                                      MatrixTable{.matrix = W,
                                                  .columnVariances = d,
                                                  .rowVariances = d,
                                                  .columnLabels = input.names,
                                                  .rowLabels = input.names,
                                                  .columns = n,
                                                  .rows = n,
                                                  .df = 0,
                                                  .kind = TableKind::SelfSelfNetOfEffects});
  return result;
}

}  // namespace kolvan
