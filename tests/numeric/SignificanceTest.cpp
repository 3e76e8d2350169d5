/*
 * Compares critical t values, significance marks, jackknife t values and correlations with
 * expected numbers. A critical value follows from the degrees of freedom and a statistic is then
 * set against it, so the value for no degrees of freedom must be one that ordinary statistics do
 * not reach. The case tables hold inputs beside expected results, and the text streamed into an
 * expectation tells which row failed.
 */
#include <gtest/gtest.h>

#include <limits>

#include "numeric/Significance.h"

namespace kolvan {
namespace {

TEST(CriticalTValues, ToThreeDecimals) {
  struct Case {
    int df;
    double oneTailed;
    double twoTailed;
  };
  // Student's t percentiles; beyond df 30 the values of the interpolating curves.
  const Case cases[] = {
      {1, 6.314, 12.706},  {2, 2.920, 4.303},    {3, 2.353, 3.182},  {10, 1.812, 2.228},
      {17, 1.740, 2.110},  {29, 1.699, 2.045},   {30, 1.697, 2.042}, {31, 1.695, 2.039},
      {40, 1.683, 2.021},  {50, 1.676, 2.009},   {51, 1.675, 2.008}, {100, 1.660, 1.984},
      {101, 1.660, 1.984}, {1000, 1.647, 1.963},
  };
  for (const Case& c : cases) {
    const CriticalValues t = criticalTValues(c.df);
    EXPECT_NEAR(t.oneTailed, c.oneTailed, 0.0005) << "df " << c.df;
    EXPECT_NEAR(t.twoTailed, c.twoTailed, 0.0005) << "df " << c.df;
  }
}

TEST(CriticalTValues, NoDegreesOfFreedomGiveUnreachableValues) {
  for (const int df : {0, -4}) {
    const CriticalValues t = criticalTValues(df);
    EXPECT_EQ(t.oneTailed, 9999999.0f);
    EXPECT_EQ(t.twoTailed, 9999999.0f);
  }
}

TEST(CriticalTValues, TableValuesAreExactConstants) {
  const CriticalValues t = criticalTValues(30);
  // Exact float equality needs the constant itself; a value interpolated close to 1.697 could pass
  // the tolerance test above and still fail here.
  EXPECT_EQ(t.oneTailed, 1.697f);
  EXPECT_EQ(t.twoTailed, 2.042f);
}

TEST(MarkSignificance, MarksWhenTheStatisticReachesTheCriticalValue) {
  struct Case {
    float crit;
    float x;
    TestSides sides;
    char mark;
  };
  constexpr TestSides kOne = TestSides::One;
  constexpr TestSides kTwo = TestSides::Two;
  const Case cases[] = {
      {2.0f, -2.5f, kTwo, '*'},  // two-sided
      {2.0f, -2.5f, kOne, ' '},  // one-sided on the signed value
      {2.0f, 2.0f, kOne, '*'},   // equal reaches
      {2.0f, -2.0f, kTwo, '*'}, {2.0f, 1.999f, kTwo, ' '}, {9999999.0f, 50.0f, kOne, ' '},
  };
  for (const Case& c : cases) {
    // Starting from a character that is neither mark makes a call that writes nothing fail.
    char mark = '?';
    markSignificance(mark, c.crit, c.x, c.sides);
    EXPECT_EQ(mark, c.mark) << "x " << c.x;
  }
}

TEST(MarkSignificance, UnorderedComparisonLeavesTheMark) {
  char mark = '?';
  markSignificance(mark, 2.0f, std::numeric_limits<float>::quiet_NaN(), TestSides::One);
  EXPECT_EQ(mark, '?');
}

TEST(JackknifeT, EstimateOverJackknifeStandardError) {
  struct Case {
    float est, ss, m;
    double scale, t;
  };
  // The squared standard error is ss * m / (m + 1): the first row gives 3 * 2 / 3 = 2 and t = 2 /
  // sqrt(2), the second 31/8 * 4/5 = 3.1. An error negligible beside scale gives t = 0 instead of
  // a huge quotient.
  const Case cases[] = {
      {2.0f, 3.0f, 2.0f, 2.0, 1.4142135623730951},             // 2 sqrt(3 / 6)
      {-1.0f / 3.0f, 31.0f / 8.0f, 4.0f, 1.0, -0.18932062},    // -sqrt(10/31) / 3
      {5.0f, 0.0f, 4.0f, 5.0, 0.0},                            // all leave-one-out estimates equal
      {5.0f, 1.0e-16f, 4.0f, 5.0, 0.0},                        // SE 9e-9, under 1e-7 of 5
      {2.0e-6f, 3.0e-12f, 2.0f, 2.0e-6, 1.4142135623730951},  // tiny units, the same t
  };
  for (const Case& c : cases)
    EXPECT_NEAR(jackknifeT(c.est, c.ss, c.m, c.scale), c.t, 1e-5) << c.ss;
}

TEST(Correlations, WithThresholdAndClamps) {
  VariableMatrix cov{};
  VariableVector va{};
  VariableVector vb{};
  va(1) = 4.0f;
  // The maximum has to span both vectors: va alone would set the limit at 4e-5, which 8e-5 passes,
  // and r(2, 1) would become 1 / sqrt(8e-5 * 9), about 37, clamped to 1.
  va(2) = 8.0e-5f;  // below 1e-5 of the table's largest variance (9): treated as zero
  vb(1) = 9.0f;
  vb(2) = 1.0f;
  vb(3) = 1.0f;
  cov(1, 1) = 3.0f;     // 3 / 6
  cov(1, 2) = 2.0001f;  // just above sqrt(4 * 1)
  cov(1, 3) = -2.0001f;
  cov(2, 1) = 1.0f;
  const VariableMatrix r = correlations(cov, va, vb, 2, 3);
  EXPECT_FLOAT_EQ(r(1, 1), 0.5f);
  EXPECT_EQ(r(1, 2), 1.0f);
  EXPECT_EQ(r(1, 3), -1.0f);
  for (int j = 1; j <= 3; ++j) EXPECT_EQ(r(2, j), 0.0f);
  EXPECT_EQ(r(3, 1), 0.0f);  // outside rows x columns nothing
}

}  // namespace
}  // namespace kolvan
