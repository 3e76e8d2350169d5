#include "report/SelfRegression.h"

namespace kolvan {
namespace {

const Layout kWeightsHeading(
    "(/,/,9X,'REGRESSION WEIGHTS',' FOR THE SELF MEASURES',/,/,"
    "15X,'ACTOR AND PARTNER PREDICTORS',/,15X,'SELF MEASURE CRITERION',/,/,"
    "7X,'VARIABLE',7X,'ACTOR     PARTNER ')");
const Layout kWeightsRow("(5X,A10,2F12.4)");
const Layout kResidualTitle(
    "(/,/,12X,'SELF MEASURES BY SELF MEASURES CONTROLING FOR',/,15X,"
    "'ACTOR AND PARTNER EFFECTS')");

}  // namespace

void printSelfRegressionWeights(const ReportContext& context, const SelfRegressionResult& result) {
  const ProblemOptions& options = context.options;
  if (!options.listsTables()) return;
  context.listing.print(kWeightsHeading);
  for (const SelfRegressionWeights& w : result.weights)
    context.listing.print(kWeightsRow,
                          {context.tables.dyadicNames(w.variable), w.actorWeight, w.partnerWeight});
  if (options.multivariate()) context.listing.print(kResidualTitle);
}

}  // namespace kolvan
