#pragma once
// Matrix tables: one covariance matrix as covariance, correlation and t-test
// tables (or as records of the construct results file), and aggregated from
// indicators to constructs. Computing returns the tables' records; printing
// shows a record.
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
  const Labels& columnLabels;
  const Labels& rowLabels;
  NameSet columnSet = NameSet::Dyadic;
  NameSet rowSet = NameSet::Dyadic;
  int columns = 0;
  int rows = 0;
  int df = 0;
  std::vector<TestResult> tests = {};  // rows x columns, row-major, when df != 0
  int kind = 0;
};

// The tables of one kind: at variable level when the options show it, then,
// with constructs, its stable and unstable construct-level tables; keeps the
// construct-level diagonals in `constructs` for the construct partitioning.
// Returns the tables in the order they are written.
std::vector<MatrixTableResult> computeMatrixTables(const ProblemOptions& options,
                                                   const SetupTables& tables,
                                                   ConstructComponents& constructs,
                                                   const MatrixTable& table);

// One matrix at the given level: its covariances, and, where the listing shows
// them, its correlations and tests (none with the construct results file).
MatrixTableResult matrixTableRecord(const ProblemOptions& options, const MatrixTable& table,
                                    MatrixLevel level);

// One table written: to the construct results file when the options ask for
// it, else its covariance (technical output), correlation and test tables,
// each where the record has it.
void showMatrix(const ReportContext& context, const MatrixTableResult& table);

// The tables of one kind in their order, each construct level under its
// heading.
void printMatrixTables(const ReportContext& context, const std::vector<MatrixTableResult>& tables,
                       int kind);

// Indicator covariances averaged into construct covariances: the stable
// matrix, and the unstable one (correlated errors) less the stable one.
struct ConstructMatrices {
  VariableMatrix stable{};
  VariableMatrix unstable{};
};
ConstructMatrices aggregateToConstructs(const SetupTables& tables, int constructCount,
                                        const MatrixTable& table);

}  // namespace kolvan
