// Regression: an automatically vectorised T = W S kept the sums in double
// between additions at -O3, so the components of a jackknife leave-out moved
// in the last bits with the optimisation level. Each T(k) must be rounded to
// single precision after every one of its six additions.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "estimation/Components.h"

namespace kolvan {
namespace {

// T(k) added up one term at a time through memory, beyond any vectoriser.
float stepwise(const CoefficientMatrix& W, const MomentVector& S, int k) {
  volatile float sum = 0.0f;
  for (int m = 1; m <= 6; ++m) {
    volatile double term = double(W(k, m)) * double(S(m));
    sum = float(double(sum) + term);
  }
  return sum;
}

TEST(SolveComponents, RoundsEverySumAfterEachAddition) {
  std::mt19937 random(3);
  std::uniform_real_distribution<float> draw(-30.0f, 30.0f);
  for (int trial = 0; trial < 2000; ++trial) {
    CoefficientMatrix W;
    MomentVector S;
    for (float& x : W.values) x = draw(random);
    for (float& x : S.values) x = draw(random) * 1.0e-3f;
    const MomentVector T = solveComponents(W, S, 0);
    for (int k = 1; k <= 6; ++k) {
      const float expected = stepwise(W, S, k);
      ASSERT_EQ(std::memcmp(&T(k), &expected, sizeof(float)), 0) << "trial " << trial << " k " << k;
    }
  }
}

}  // namespace
}  // namespace kolvan
