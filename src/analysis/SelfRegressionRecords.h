#pragma once
// The records of the self regression of a report: the weights where the
// listing shows them and the covariances of the self measures net of the
// effects as the matrix tables of kind 13.
#include <vector>

#include "estimation/SelfRegression.h"
#include "model/ConstructComponents.h"
#include "model/ProblemOptions.h"
#include "model/Results.h"
#include "model/SetupTables.h"

namespace kolvan {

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

}  // namespace kolvan
