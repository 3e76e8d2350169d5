#pragma once
// Where the report tables go and the working data they keep between calls.
// The analysis driver owns one ReportState per problem and reads
// `constructs` for the construct partitioning after each report.
#include "layout/Printer.h"
#include "numeric/Arrays.h"
#include "report/ConstructComponents.h"
#include "setup/Run.h"
#include "setup/RunOptions.h"

namespace kolvan {

struct ReportContext {
  Printer& listing;
  Printer& constructResults;
  ConstructFileState& constructFile;
  const RunOptions& options;
  const SetupTables& tables;
};

inline ReportContext reportContext(Run& run, const RunOptions& options, const SetupTables& tables) {
  return {run.listing, run.constructResults, run.constructFile, options, tables};
}

struct ReportState {
  ConstructComponents constructs;

  // Construct-level matrices of the last table and their diagonals.
  Matrix20 stable{};
  Matrix20 unstable{};
  Vector20 stableDiagonal{};
  Vector20 unstableDiagonal{};
  Matrix20 correlation{};

  // Self-measure regression: weights per variable and the residual matrix.
  Vector20 actorWeight{};
  Vector20 partnerWeight{};
  Matrix20 residual{};
  Vector20 residualDiagonal{};
};

}  // namespace kolvan
