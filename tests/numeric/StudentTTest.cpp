#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "numeric/StudentT.h"

namespace kolvan {
namespace {

constexpr double kPi = std::numbers::pi;

// Closed forms used as the independent route:
//   df 1 (Cauchy):  P(T >= t) = 1/2 - atan(t)/pi, upper quantile for p: tan(pi (1/2 - p))
//   df 2:           P(T >= t) = 1/2 - t / (2 sqrt(t^2 + 2)), so two-tailed 1 - |t|/sqrt(t^2 + 2);
//                   upper quantile for p: (1 - 2p) / sqrt(2 p (1 - p))
double cauchyUpperTail(double t) { return 0.5 - std::atan(t) / kPi; }
double twoDfUpperTail(double t) { return 0.5 - t / (2.0 * std::sqrt(t * t + 2.0)); }

struct PValueCase {
  double t;
  double degreesOfFreedom;
  double upperTail;
  double twoTailed;
  double tolerance;
  const char* source;
};

TEST(StudentTPValues, AgreeWithClosedFormsAndTables) {
  const std::vector<PValueCase> cases = {
      // Cauchy, exact: atan(1) = pi/4.
      {1.0, 1.0, 0.25, 0.5, 1e-14, "df 1, exact"},
      {-1.0, 1.0, 0.75, 0.5, 1e-14, "df 1, exact, lower side"},
      {0.0, 1.0, 0.5, 1.0, 1e-15, "symmetry, exact"},
      {0.0, 37.5, 0.5, 1.0, 1e-15, "symmetry, exact"},
      {3.0, 1.0, cauchyUpperTail(3.0), 2.0 * cauchyUpperTail(3.0), 1e-14, "df 1 closed form"},
      {1.0, 2.0, twoDfUpperTail(1.0), 1.0 - 1.0 / std::sqrt(3.0), 1e-14, "df 2 closed form"},
      {-2.5, 2.0, twoDfUpperTail(-2.5), 1.0 - 2.5 / std::sqrt(8.25), 1e-14, "df 2 closed form"},
      {7.0, 2.0, twoDfUpperTail(7.0), 1.0 - 7.0 / std::sqrt(51.0), 1e-14, "df 2 closed form"},
      // Published t tables give t to three decimals; the tolerance covers that rounding
      // (density at t times 0.0005, doubled for two tails).
      {12.706, 1.0, 0.025, 0.05, 1e-5, "table df 1, two-tailed 0.05"},
      {6.314, 1.0, 0.05, 0.10, 1e-5, "table df 1, one-tailed 0.05"},
      {4.303, 2.0, 0.025, 0.05, 2e-5, "table df 2, two-tailed 0.05"},
      {2.228, 10.0, 0.025, 0.05, 5e-5, "table df 10, two-tailed 0.05"},
      {1.812, 10.0, 0.05, 0.10, 1e-4, "table df 10, one-tailed 0.05"},
      {3.169, 10.0, 0.005, 0.01, 2e-5, "table df 10, two-tailed 0.01"},
      {2.042, 30.0, 0.025, 0.05, 1e-4, "table df 30, two-tailed 0.05"},
      {1.697, 30.0, 0.05, 0.10, 1e-4, "table df 30, one-tailed 0.05"},
  };
  for (const auto& c : cases) {
    const auto upper = upperTailPValue(c.t, c.degreesOfFreedom);
    const auto twoTailed = twoTailedPValue(c.t, c.degreesOfFreedom);
    ASSERT_TRUE(upper && twoTailed) << c.source;
    EXPECT_NEAR(*upper, c.upperTail, c.tolerance) << c.source << " t " << c.t;
    EXPECT_NEAR(*twoTailed, c.twoTailed, c.tolerance) << c.source << " t " << c.t;
  }
}

TEST(StudentTPValues, FarUpperTailKeepsItsPrecision) {
  // Cauchy: P(T >= t) = atan(1/t)/pi = (1/t - 1/(3 t^3) + ...)/pi for large t; 1 - cdf in double
  // would give 0 or a few ulps of 1.
  const double t = 1e10;
  const double expected = (1.0 / t) / kPi;
  EXPECT_NEAR(*upperTailPValue(t, 1.0), expected, expected * 1e-12);
  EXPECT_NEAR(*twoTailedPValue(-t, 1.0), 2.0 * expected, 2.0 * expected * 1e-12);
  // df 2: 1/2 - t/(2 sqrt(t^2+2)) = 1/(2 t^2) - 3/(4 t^4) + ...
  const double t2 = 1e6;
  EXPECT_NEAR(*upperTailPValue(t2, 2.0), 0.5 / (t2 * t2), 0.5 / (t2 * t2) * 1e-10);
}

struct CriticalValueCase {
  double upperTailProbability;
  double degreesOfFreedom;
  double criticalValue;
  double tolerance;
  const char* source;
};

TEST(StudentTCriticalValues, AgreeWithClosedFormsAndTables) {
  const std::vector<CriticalValueCase> cases = {
      {0.25, 1.0, 1.0, 1e-13, "df 1, exact: tan(pi/4)"},
      {0.025, 1.0, std::tan(kPi * 0.475), 1e-11, "df 1 closed form (12.7062)"},
      {0.025, 2.0, 0.95 / std::sqrt(2.0 * 0.025 * 0.975), 1e-12, "df 2 closed form (4.3027)"},
      {0.975, 2.0, -0.95 / std::sqrt(2.0 * 0.025 * 0.975), 1e-12, "df 2 closed form, lower"},
      {0.5, 9.0, 0.0, 1e-14, "median, exact"},
      {0.025, 10.0, 2.228, 5e-4, "table df 10"},
      {0.05, 10.0, 1.812, 5e-4, "table df 10"},
      {0.025, 30.0, 2.042, 5e-4, "table df 30"},
      {0.025, 120.0, 1.980, 5e-4, "table df 120"},
      // Very many degrees of freedom: the normal quantile 1.959964 (normal table, six decimals).
      {0.025, 1e9, 1.959964, 1e-6, "normal limit"},
  };
  for (const auto& c : cases) {
    const auto critical = upperTailCriticalValue(c.upperTailProbability, c.degreesOfFreedom);
    ASSERT_TRUE(critical) << c.source;
    EXPECT_NEAR(*critical, c.criticalValue, c.tolerance) << c.source;
  }
}

TEST(StudentT, UndefinedOutsideTheDistribution) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  for (const double df : {0.0, -1.0, -kInfinity, kInfinity, kNaN}) {
    EXPECT_FALSE(upperTailPValue(2.0, df)) << df;
    EXPECT_FALSE(twoTailedPValue(2.0, df)) << df;
    EXPECT_FALSE(upperTailCriticalValue(0.025, df)) << df;
  }
  for (const double t : {kInfinity, -kInfinity, kNaN}) {
    EXPECT_FALSE(upperTailPValue(t, 5.0)) << t;
    EXPECT_FALSE(twoTailedPValue(t, 5.0)) << t;
  }
  for (const double probability : {0.0, 1.0, -0.5, 1.5, kNaN}) {
    EXPECT_FALSE(upperTailCriticalValue(probability, 5.0)) << probability;
  }
  // Defined but beyond double: a tiny probability with a tiny df.
  EXPECT_FALSE(upperTailCriticalValue(1e-300, 1e-3));
  // Fractional degrees of freedom (as from pooled estimates) are defined.
  EXPECT_TRUE(twoTailedPValue(1.5, 2.5));
}

}  // namespace
}  // namespace kolvan
