#include <gtest/gtest.h>

#include <vector>

#include "numeric/MatrixInversion.h"

namespace kolvan {
namespace {

Matrix6 fromRows(const std::vector<std::vector<float>>& rows) {
  Matrix6 m{};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (std::size_t j = 0; j < rows[i].size(); ++j) m(int(i) + 1, int(j) + 1) = rows[i][j];
  }
  return m;
}

TEST(CPMA, InverseForFourPersonsWithReciprocity) {
  // E(4)^-1, exact fractions
  const double rows[6][6] = {
      {9.0 / 4, 9.0 / 8, 9.0 / 8, 9.0 / 8, -11.0 / 12, -11.0 / 24},
      {9.0 / 8, 9.0 / 4, 9.0 / 8, 9.0 / 8, -11.0 / 24, -11.0 / 12},
      {9.0 / 8, 9.0 / 8, 9.0 / 4, 9.0 / 8, -11.0 / 24, -11.0 / 12},
      {9.0 / 8, 9.0 / 8, 9.0 / 8, 9.0 / 4, -11.0 / 12, -11.0 / 24},
      {-9.0 / 4, -9.0 / 8, -9.0 / 8, -9.0 / 4, 55.0 / 24, 11.0 / 24},
      {-9.0 / 8, -9.0 / 4, -9.0 / 4, -9.0 / 8, 11.0 / 24, 55.0 / 24},
  };
  Matrix6 inverse{};
  ASSERT_EQ(CPMA(4.0f, inverse, 0), 0.0f);
  for (int k = 1; k <= 6; ++k) {
    for (int m = 1; m <= 6; ++m) {
      EXPECT_NEAR(inverse(k, m), rows[k - 1][m - 1], 2e-6) << "(" << k << "," << m << ")";
    }
  }
}

TEST(CPMA, FlagsSingularExpectationMatrices) {
  struct Case {
    float N;
    int noReciprocity;
    float flag;
  };
  // clang-format off
  const Case cases[] = {
      {2.0f, 0, 1.0f},   // E(2): rows S1 and S4 coincide
      {2.0f, 1, 1.0f},
      {3.0f, 0, 1.0f},   // E(3) with reciprocity is singular too
      {3.0f, 1, 0.0f},   // a group of three without reciprocity is estimable
      {5.0f, 0, 0.0f},
      {45.0f, 1, 0.0f},
  };
  // clang-format on
  for (const Case& c : cases) {
    Matrix6 inverse{};
    EXPECT_EQ(CPMA(c.N, inverse, c.noReciprocity), c.flag) << "N = " << c.N;
  }
}

TEST(ExpectationMatrix, WithoutReciprocityDropsTheInterpersonalColumn) {
  const ExpectationMatrix with = expectationMatrix(4.0f, 0);
  const ExpectationMatrix without = expectationMatrix(4.0f, 1);
  // d = 3, h = 1/3, g = 1/11
  EXPECT_FLOAT_EQ(with(1, 2), -1.0f / 3.0f);
  EXPECT_FLOAT_EQ(with(1, 4), 1.0f / 9.0f);
  EXPECT_FLOAT_EQ(with(5, 1), 9.0f / 11.0f);
  EXPECT_FLOAT_EQ(with(6, 1), -3.0f / 11.0f);
  EXPECT_FLOAT_EQ(with(5, 6), -1.0f / 11.0f);
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(without(k, 6), 0.0f) << k;
  EXPECT_EQ(without(6, 6), 1.0f);
  for (int m = 1; m <= 6; ++m) EXPECT_EQ(without(6, m), with(6, m)) << m;
}

TEST(INVRT1, IdentityIsReturnedUnchanged) {
  Matrix6 identity{};
  for (int i = 1; i <= 6; ++i) identity(i, i) = 1.0f;
  Matrix6 inverse{};
  Matrix6 factors{};
  PivotOrder pivots{};
  float flag = 0.0f;
  INVRT1(6, identity, inverse, factors, pivots, flag);
  EXPECT_EQ(flag, 0.0f);
  EXPECT_EQ(inverse.a, identity.a);
}

TEST(INVRT1, ZeroRowFailsBeforeTouchingTheInverse) {
  Matrix6 a = fromRows({{1, 2, 0}, {0, 0, 0}, {3, 1, 4}});
  Matrix6 inverse{};
  inverse.fill(7.0f);
  Matrix6 factors{};
  PivotOrder pivots{};
  float flag = 0.0f;
  INVRT1(3, a, inverse, factors, pivots, flag);
  EXPECT_EQ(flag, 1.0f);
  for (const float x : inverse.a) EXPECT_EQ(x, 7.0f);
}

TEST(DECMP1, PivotOrderFollowsScaledColumnValues) {
  struct Case {
    std::vector<std::vector<float>> rows;
    std::vector<int> pivots;
  };
  const Case cases[] = {
      {{{0, 1}, {1, 0}}, {2, 1}},  // only position 2 is nonzero
      {{{2, 1}, {4, 3}}, {1, 2}},  // scaled 1 and 1: the first wins
      {{{1, 4}, {2, 1}}, {2, 1}},  // scaled 1/4 against 1
      {{{1, 2, 0}, {3, 1, 0}, {0, 1, 5}}, {2, 1, 3}},
  };
  for (const Case& c : cases) {
    const int n = int(c.rows.size());
    Matrix6 factors{};
    PivotOrder pivots{};
    float flag = 0.0f;
    DECMP1(n, fromRows(c.rows), factors, pivots, flag);
    EXPECT_EQ(flag, 0.0f);
    for (int i = 1; i <= n; ++i) EXPECT_EQ(pivots(i), c.pivots[i - 1]) << "position " << i;
  }
}

TEST(INVRT1, SwapMatrixIsItsOwnInverse) {
  const Matrix6 a = fromRows({{0, 1}, {1, 0}});
  Matrix6 inverse{};
  Matrix6 factors{};
  PivotOrder pivots{};
  float flag = 0.0f;
  INVRT1(2, a, inverse, factors, pivots, flag);
  EXPECT_EQ(flag, 0.0f);
  EXPECT_EQ(inverse.a, a.a);
}

TEST(INVRT1, InvertsAGeneralMatrix) {
  // determinant 4; inverse = adjugate / 4, derived by hand
  const Matrix6 a = fromRows({{2, 1, 1}, {4, 3, 3}, {8, 7, 9}});
  const float expected[3][3] = {{1.5f, -0.5f, 0.0f}, {-3.0f, 2.5f, -0.5f}, {1.0f, -1.5f, 0.5f}};
  Matrix6 inverse{};
  Matrix6 factors{};
  PivotOrder pivots{};
  float flag = 0.0f;
  INVRT1(3, a, inverse, factors, pivots, flag);
  EXPECT_EQ(flag, 0.0f);
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) EXPECT_FLOAT_EQ(inverse(i, j), expected[i - 1][j - 1]);
  }
}

TEST(SOLVE1, SolvesWithTheFactors) {
  const Matrix6 a = fromRows({{1, 2, 0}, {3, 1, 0}, {0, 1, 5}});
  Matrix6 factors{};
  PivotOrder pivots{};
  float flag = 0.0f;
  DECMP1(3, a, factors, pivots, flag);
  Vector6 b{};
  b(1) = 5.0f;  // x = (1, 2, 3)
  b(2) = 5.0f;
  b(3) = 17.0f;
  Vector6 x{};
  SOLVE1(3, factors, b, x, pivots);
  EXPECT_FLOAT_EQ(x(1), 1.0f);
  EXPECT_FLOAT_EQ(x(2), 2.0f);
  EXPECT_FLOAT_EQ(x(3), 3.0f);
}

}  // namespace
}  // namespace kolvan
