/*
 * Checks matrix inversion by LU factors against values worked out by hand, first for the 6 by 6
 * expectation matrix of a group and then for small matrices that isolate one step. decomposeMatrix
 * gives the factors and flags a singular matrix, solveWithFactors applies them to one right-hand
 * side, and the inverting functions return an empty optional when there is no inverse. Matrix
 * indices start at 1 and the expected tables at 0, hence the k - 1 and i - 1 in the comparisons.
 */
#include <gtest/gtest.h>

#include <vector>

#include "numeric/MatrixInversion.h"

namespace kolvan {
namespace {

// Fills the upper left corner from ordinary rows, shifting the indices by one; the elements beyond
// the given rows keep their initial value.
CoefficientMatrix fromRows(const std::vector<std::vector<float>>& rows) {
  CoefficientMatrix m{};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (std::size_t j = 0; j < rows[i].size(); ++j) m(int(i) + 1, int(j) + 1) = rows[i][j];
  }
  return m;
}

TEST(InvertExpectationMatrix, InverseForFourPersonsWithReciprocity) {
  // E(4)^-1, exact fractions
  const double rows[6][6] = {
      {9.0 / 4, 9.0 / 8, 9.0 / 8, 9.0 / 8, -11.0 / 12, -11.0 / 24},
      {9.0 / 8, 9.0 / 4, 9.0 / 8, 9.0 / 8, -11.0 / 24, -11.0 / 12},
      {9.0 / 8, 9.0 / 8, 9.0 / 4, 9.0 / 8, -11.0 / 24, -11.0 / 12},
      {9.0 / 8, 9.0 / 8, 9.0 / 8, 9.0 / 4, -11.0 / 12, -11.0 / 24},
      {-9.0 / 4, -9.0 / 8, -9.0 / 8, -9.0 / 4, 55.0 / 24, 11.0 / 24},
      {-9.0 / 8, -9.0 / 4, -9.0 / 4, -9.0 / 8, 11.0 / 24, 55.0 / 24},
  };
  const auto result = invertExpectationMatrix(4.0f, false);
  ASSERT_TRUE(result.has_value());
  const CoefficientMatrix& inverse = *result;
  for (int k = 1; k <= 6; ++k) {
    for (int m = 1; m <= 6; ++m) {
      // The result is computed in float and can only come near the exact fractions, so a small
      // absolute difference is allowed.
      EXPECT_NEAR(inverse(k, m), rows[k - 1][m - 1], 2e-6) << "(" << k << "," << m << ")";
    }
  }
}

TEST(InvertExpectationMatrix, RefusesSingularExpectationMatrices) {
  struct Case {
    float N;
    bool noReciprocity;
    bool singular;
  };
  // clang-format off
  const Case cases[] = {
      {2.0f, false, true},   // E(2): rows S1 and S4 coincide
      {2.0f, true, true},
      {3.0f, false, true},   // E(3) with reciprocity is singular too
      {3.0f, true, false},   // a group of three without reciprocity is estimable
      {5.0f, false, false},
      {45.0f, true, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(invertExpectationMatrix(c.N, c.noReciprocity).has_value(), !c.singular)
        << "N = " << c.N;
  }
}

TEST(ExpectationMatrix, WithoutReciprocityDropsTheInterpersonalColumn) {
  const ExpectationMatrix with = expectationMatrix(4.0f, false);
  const ExpectationMatrix without = expectationMatrix(4.0f, true);
  // d = 3, h = 1/3, g = 1/11
  EXPECT_FLOAT_EQ(with(1, 2), -1.0f / 3.0f);
  // With the values above, h * h = 1/9, d * d * g = 9/11, -d * g = -3/11 and -g = -1/11.
  EXPECT_FLOAT_EQ(with(1, 4), 1.0f / 9.0f);
  EXPECT_FLOAT_EQ(with(5, 1), 9.0f / 11.0f);
  EXPECT_FLOAT_EQ(with(6, 1), -3.0f / 11.0f);
  EXPECT_FLOAT_EQ(with(5, 6), -1.0f / 11.0f);
  // Zeros above a 1 in column 6 take the sixth unknown out of the first five equations without
  // making the matrix singular, as a column of zeros would. Row 6 keeps its values.
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(without(k, 6), 0.0f) << k;
  EXPECT_EQ(without(6, 6), 1.0f);
  for (int m = 1; m <= 6; ++m) EXPECT_EQ(without(6, m), with(6, m)) << m;
}

TEST(InvertMatrix, IdentityIsReturnedUnchanged) {
  CoefficientMatrix identity{};
  for (int i = 1; i <= 6; ++i) identity(i, i) = 1.0f;
  const auto inverse = invertMatrix(6, identity);
  ASSERT_TRUE(inverse.has_value());
  EXPECT_EQ(inverse->values, identity.values);
}

TEST(InvertMatrix, ZeroRowIsSingular) {
  const CoefficientMatrix a = fromRows({{1, 2, 0}, {0, 0, 0}, {3, 1, 4}});
  // The factorization reports the zero row through its flag, and invertMatrix turns that into an
  // empty result.
  EXPECT_TRUE(decomposeMatrix(3, a).singular);
  EXPECT_FALSE(invertMatrix(3, a).has_value());
}

// A candidate is divided by the largest entry of its row before the comparison. In the second case
// 2/2 and 4/4 tie and row 1 stays, although 4 is the larger number. In the last case 1/2 loses to
// 3/3, so row 2 leads; after elimination (5/3)/2 beats 1/5, so row 1 follows.
TEST(DecomposeMatrix, PivotOrderFollowsScaledColumnValues) {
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
    const LuFactors lu = decomposeMatrix(n, fromRows(c.rows));
    EXPECT_FALSE(lu.singular);
    for (int i = 1; i <= n; ++i) EXPECT_EQ(lu.pivotOrder(i), c.pivots[i - 1]) << "position " << i;
  }
}

TEST(InvertMatrix, SwapMatrixIsItsOwnInverse) {
  const CoefficientMatrix a = fromRows({{0, 1}, {1, 0}});
  const auto inverse = invertMatrix(2, a);
  ASSERT_TRUE(inverse.has_value());
  // This compares the complete storage, so the elements outside the 2 by 2 corner must match those
  // of a as well.
  EXPECT_EQ(inverse->values, a.values);
}

TEST(InvertMatrix, InvertsAGeneralMatrix) {
  // determinant 4; inverse = adjugate / 4, derived by hand
  const CoefficientMatrix a = fromRows({{2, 1, 1}, {4, 3, 3}, {8, 7, 9}});
  // For element (1, 1) the cofactor is 3 * 9 - 3 * 7 = 6, and 6 / 4 = 1.5. For (2, 1) it is -(4 *
  // 9 - 3 * 8) = -12, which gives -3.
  const float expected[3][3] = {{1.5f, -0.5f, 0.0f}, {-3.0f, 2.5f, -0.5f}, {1.0f, -1.5f, 0.5f}};
  const auto inverse = invertMatrix(3, a);
  ASSERT_TRUE(inverse.has_value());
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) EXPECT_FLOAT_EQ((*inverse)(i, j), expected[i - 1][j - 1]);
  }
}

TEST(SolveWithFactors, SolvesWithTheFactors) {
  const CoefficientMatrix a = fromRows({{1, 2, 0}, {3, 1, 0}, {0, 1, 5}});
  const LuFactors lu = decomposeMatrix(3, a);
  MomentVector b{};
  // The right-hand side is a times x: 1 + 2 * 2 = 5, 3 * 1 + 2 = 5 and 2 + 5 * 3 = 17.
  b(1) = 5.0f;  // x = (1, 2, 3)
  b(2) = 5.0f;
  b(3) = 17.0f;
  const MomentVector x = solveWithFactors(3, lu, b);
  EXPECT_FLOAT_EQ(x(1), 1.0f);
  EXPECT_FLOAT_EQ(x(2), 2.0f);
  EXPECT_FLOAT_EQ(x(3), 3.0f);
}

}  // namespace
}  // namespace kolvan
