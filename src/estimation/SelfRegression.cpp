#include "estimation/SelfRegression.h"

#include <algorithm>

namespace kolvan {
namespace {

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
  double largest = 0.0;
  for (int i = 1; i <= n; ++i) {
    if (hasSelfData(i) == 0) continue;
    largest = std::max({largest, double(input.actorVariance(i)), double(input.partnerVariance(i))});
  }
  const double floor = kPredictorFloor * largest;
  const float noVariance = float(kNoVariance * (largest > 0.0 ? largest : 1.0));
  for (int i = 1; i <= n; ++i) {
    if (hasSelfData(i) == 0) continue;
    float va = input.actorVariance(i);
    float vp = input.partnerVariance(i);
    float c = input.actorPartnerCovariance(i);
    if (!(va > floor) || !(va > 0.0f)) va = noVariance;
    if (!(vp > floor) || !(vp > 0.0f)) vp = noVariance;
    const float ratio = static_cast<float>(double(c) * c / (double(va) * vp));
    if (ratio >= 1.0f) c = 0.0f;  // an impossible covariance is ignored
    const double sa = input.selfActor(i, i);
    const double sp = input.selfPartner(i, i);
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

}  // namespace kolvan
