#pragma once
// Matrix tables: one covariance matrix printed as covariance, correlation and
// t-test tables (or written to the construct results file), and aggregated
// from indicators to constructs.
#include <vector>

#include "model/ConstructComponents.h"
#include "model/Results.h"
#include "numeric/FixedArrays.h"
#include "report/ReportContext.h"

namespace kolvan {

// One table as the analysis passes it. `columnVariances`/`rowVariances`
// belong to the columns/rows; df 0 means no test table; kind is 1..13 (TableKind).
struct MatrixTable {
  const VariableMatrix& matrix;
  const VariableVector& columnVariances;
  const VariableVector& rowVariances;
  const VariableMatrix& tests;
  const Labels& columnLabels;
  const Labels& rowLabels;
  int columns = 0;
  int rows = 0;
  int df = 0;
  int kind = 0;
};

// The table at variable level, then, with constructs, its stable and unstable
// construct-level tables; keeps the construct-level diagonals in `constructs`
// for the construct partitioning. Returns the tables written, in their order.
std::vector<MatrixTableResult> printMatrixTable(const ReportContext& context,
                                                ConstructComponents& constructs,
                                                const MatrixTable& table);

// One matrix: to the construct results file when the options ask for it, else
// its covariance, correlation and test tables as the options and the kind ask.
// Returns what was written: the matrix always, the correlations and tests
// when their tables were printed.
MatrixTableResult showMatrix(const ReportContext& context, const MatrixTable& table,
                             MatrixLevel level);

// Indicator covariances averaged into construct covariances: the stable
// matrix, and the unstable one (correlated errors) less the stable one.
struct ConstructMatrices {
  VariableMatrix stable{};
  VariableMatrix unstable{};
};
ConstructMatrices aggregateToConstructs(const SetupTables& tables, int constructCount,
                                        const MatrixTable& table);

}  // namespace kolvan
