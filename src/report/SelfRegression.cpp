/*
 * Predicts each self measure from the actor and partner effects of the same variable and keeps
 * what the prediction leaves over. regressSelfMeasures does the arithmetic alone;
 * computeSelfRegression calls it, collects the weights for the listing and passes the residual
 * matrix on to the matrix tables. printSelfRegressionWeights later prints from the stored weights
 * without computing anything again. Variables without self data are skipped throughout, with zeros
 * in their residual rows and columns.
 */
#include "report/SelfRegression.h"

#include <algorithm>

#include "model/ConstructComponents.h"
#include "report/MatrixTables.h"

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

// A predictor at or below this fraction of the largest actor or partner variance of the
// variables with self data gets a huge variance, so a weight near 0 (relative, so that the
// weights do not depend on the unit of the scores).
constexpr double kPredictorFloor = 1.0e-4;
constexpr double kNoVariance = 1.0e9;  // times the largest variance

}  // namespace

SelfRegression regressSelfMeasures(const SelfRegressionInput& input) {
  const IntegerVector& hasSelfData = input.hasSelfData;
  const int n = input.count;
  SelfRegression result;
  VariableVector& bA = result.actorWeight;
  VariableVector& bP = result.partnerWeight;
  // Starting from 0 keeps the largest variance, and so the floor, from going negative when all the
  // estimates are negative.
  double largest = 0.0;
  for (int i = 1; i <= n; ++i) {
    if (hasSelfData(i) == 0) continue;
    largest = std::max({largest, double(input.actorVariance(i)), double(input.partnerVariance(i))});
  }
  const double floor = kPredictorFloor * largest;
  // With a largest variance of 50 the floor is 0.005 and the substitute 5e10; when no variance is
  // positive, 1 takes the place of the largest.
  const float noVariance = float(kNoVariance * (largest > 0.0 ? largest : 1.0));
  for (int i = 1; i <= n; ++i) {
    if (hasSelfData(i) == 0) continue;
    float va = input.actorVariance(i);
    float vp = input.partnerVariance(i);
    float c = input.actorPartnerCovariance(i);
    // A huge va drives the actor weight towards 0 and removes the c terms from the partner weight,
    // which becomes sp / vp. The negated comparison catches a NaN as well.
    if (!(va > floor) || !(va > 0.0f)) va = noVariance;
    if (!(vp > floor) || !(vp > 0.0f)) vp = noVariance;
    // This is the squared correlation of the two effects. The divisors below equal va and vp times
    // (1 - ratio), so a ratio of 1 would make them 0 and a larger one would turn their sign.
    const float ratio = static_cast<float>(double(c) * c / (double(va) * vp));
    if (ratio >= 1.0f) c = 0.0f;  // an impossible covariance is ignored
    const double sa = input.selfActor(i, i);
    const double sp = input.selfPartner(i, i);
    // Solves va * bA + c * bP = sa and c * bA + vp * bP = sp. With va 2, vp 1, c 1, sa 3 and sp 2,
    // both weights come out as 1.
    bA(i) = static_cast<float>((sa - double(c) * sp / vp) / (va - double(c) * c / vp));
    bP(i) = static_cast<float>((sp - double(c) * sa / va) / (vp - double(c) * c / va));
  }

  VariableMatrix& W = result.residual;
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      if (hasSelfData(i) == 0 || hasSelfData(j) == 0) {
        W(i, j) = 0.0f;
        continue;
      }
      // Subtracts the covariance of the two predicted parts. The matrices are read as given, so
      // the substitutes above act through the weights alone. The last two terms pair the actor
      // effect of one variable with the partner effect of the other, hence the swapped indices.
      double w = input.selfSelf(i, j);
      w -= double(input.actorActor(i, j)) * bA(i) * bA(j);
      w -= double(input.partnerPartner(i, j)) * bP(i) * bP(j);
      w -= double(input.actorPartner(i, j)) * bA(i) * bP(j);
      w -= double(input.actorPartner(j, i)) * bA(j) * bP(i);
      W(i, j) = static_cast<float>(w);
    }
  }
  return result;
}

SelfRegressionRecords computeSelfRegression(const ProblemOptions& options,
                                            const SetupTables& tables,
                                            ConstructComponents& constructs,
                                            const SelfRegressionInput& input) {
  const int n = input.count;
  const SelfRegression regression = regressSelfMeasures(input);
  SelfRegressionRecords result;
  if (options.listsTables()) {
    for (int i = 1; i <= n; ++i) {
      if (input.hasSelfData(i) == 0) continue;
      // The variable number goes along because skipped variables leave gaps, and the printing
      // looks up the name by it.
      result.weights.weights.push_back(
          {i, recordName(input.names(i)), regression.actorWeight(i), regression.partnerWeight(i)});
    }
  }
  const VariableMatrix& W = regression.residual;
  VariableVector d{};
  // Rows and columns are the same self measures, so one diagonal serves as the variances of both.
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

void printSelfRegressionWeights(const ReportContext& context, const SelfRegressionResult& result) {
  const ProblemOptions& options = context.options;
  if (!options.listsTables()) return;
  context.listing.print(kWeightsHeading);
  for (const SelfRegressionWeights& w : result.weights)
    context.listing.print(kWeightsRow,
                          {context.tables.dyadicNames(w.variable), w.actorWeight, w.partnerWeight});
  // The title belongs to tables printed elsewhere, so this call has to come before them.
  if (options.multivariate()) context.listing.print(kResidualTitle);
}

}  // namespace kolvan
