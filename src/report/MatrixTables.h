#pragma once
// Matrix tables: one covariance matrix printed as covariance, correlation and
// t-test tables (or written to the construct results file), and aggregated
// from indicators to constructs.
#include "numeric/Arrays.h"
#include "report/ReportState.h"

namespace kolvan {

// One table as the driver passes it. `columnVariances`/`rowVariances` belong
// to the columns/rows; df 0 means no test table; kind is 1..13 (TableKind).
struct MatrixTable {
  const Matrix20& matrix;
  const Vector20& columnVariances;
  const Vector20& rowVariances;
  const Matrix20& tests;
  const Labels& columnLabels;
  const Labels& rowLabels;
  int columns = 0;
  int rows = 0;
  int df = 0;
  int kind = 0;
};

// The table at variable level, then, with constructs, its stable and unstable
// construct-level tables; keeps the construct-level diagonals in
// state.constructs.
void DROCO(const ReportContext& context, ReportState& state, const MatrixTable& table);

// One matrix: to the construct results file when outputOption is 4, else its
// covariance, correlation and test tables as the options and the kind ask.
// part: 0 variable level or stable, 1 unstable.
void PROCO(const ReportContext& context, Matrix20& correlation, const MatrixTable& table, int part);

// Averages indicator covariances into the stable matrix S and the unstable
// matrix U of the constructs.
void REPEL(const SetupTables& tables, int constructCount, const Matrix20& matrix, Matrix20& S,
           Matrix20& U, int columns, int rows, int kind);

}  // namespace kolvan
