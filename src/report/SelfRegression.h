#pragma once
// The listing of the self regression: the weights of the self measures on
// the actor and partner effects, and the title of the net covariances.
#include "model/Results.h"
#include "report/ReportContext.h"

namespace kolvan {

// The weights' table and the title of the residual tables, where the listing
// shows them; the tables themselves are the report's matrices of kind 13.
void printSelfRegressionWeights(const ReportContext& context, const SelfRegressionResult& result);

}  // namespace kolvan
