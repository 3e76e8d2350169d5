/*
 * Builds the matrix that links six moments to six components for a group size, and inverts it. The
 * inversion factors the matrix once, then solves and refines one unit vector for each column of
 * the result. Refinement needs both the original matrix, for the residual, and the factors, for
 * the correction, so neither may replace the other. A singular matrix or a column that does not
 * settle leaves the caller with an empty optional instead of a partial inverse.
 */
#include "numeric/MatrixInversion.h"

#include <cassert>
#include <cmath>

namespace kolvan {

// A groupSize of 2 gives d = g = h = 1, which makes every row plus or minus the first, so without
// the reciprocity change decomposeMatrix reports the matrix as singular.
ExpectationMatrix expectationMatrix(float groupSize, bool noReciprocity) {
  // Each factor is stored in single precision before the next one uses it.
  const double N = groupSize;
  // For N = 5: d = 4, nd1 = 19, g = 1/19, h = 0.25, h2 = 0.0625, ddg = 16/19 and dg = 4/19.
  const float d = float(N - 1.0);
  const float nd1 = float(N * d - 1.0);
  const float g = float(1.0 / nd1);
  const float h = float(1.0 / d);
  const float h2 = float(double(h) * h);
  const float ddg = float(double(d) * d * g);
  const float dg = float(double(d) * g);

  const float rows[6][6] = {
      {1.0f, -h, -h, h2, h, -h2}, {-h, 1.0f, h2, -h, -h2, h},     {-h, h2, 1.0f, -h, -h2, h},
      {h2, -h, -h, 1.0f, h, -h2}, {ddg, -dg, -dg, ddg, 1.0f, -g}, {-dg, ddg, ddg, -dg, -g, 1.0f},
  };
  ExpectationMatrix e{};
  for (int k = 1; k <= 6; ++k) {
    for (int m = 1; m <= 6; ++m) e(k, m) = rows[k - 1][m - 1];
  }
  // Clearing column 6 in the first five rows removes the sixth component from those moments.
  // Element (6, 6) stays 1, so the column is not empty and the matrix is not made singular by it.
  if (noReciprocity) {
    for (int k = 1; k <= 5; ++k) e(k, 6) = 0.0f;
  }
  return e;
}

std::optional<CoefficientMatrix> invertExpectationMatrix(float groupSize, bool noReciprocity) {
  return invertMatrix(kMaxOrder, expectationMatrix(groupSize, noReciprocity));
}

// For n below 6 the rows and columns of the result beyond n stay 0.
std::optional<CoefficientMatrix> invertMatrix(int n, const CoefficientMatrix& a) {
  assert(n >= 1 && n <= kMaxOrder);
  const LuFactors lu = decomposeMatrix(n, a);
  if (lu.singular) return std::nullopt;
  // One column of the inverse at a time: solve a x = e_j and refine x.
  CoefficientMatrix inverse{};
  MomentVector b{};
  for (int j = 1; j <= n; ++j) {
    b(j) = 1.0f;
    MomentVector x = solveWithFactors(n, lu, b);
    if (!improveSolution(n, a, b, x, lu)) return std::nullopt;
    for (int i = 1; i <= n; ++i) inverse(i, j) = x(i);
    // Back to 0, so that b holds a single 1 again when the next column starts.
    b(j) = 0.0f;
  }
  return inverse;
}

// When singular is set the factors may be only partly filled and must not be passed to
// solveWithFactors, which divides by the pivots.
LuFactors decomposeMatrix(int n, const CoefficientMatrix& a) {
  assert(n >= 1 && n <= kMaxOrder);
  LuFactors lu;
  CoefficientMatrix& factors = lu.factors;
  PivotOrder& pivotOrder = lu.pivotOrder;
  MomentVector scale{};
  for (int i = 1; i <= n; ++i) {
    pivotOrder(i) = i;
    float rownorm = 0.0f;
    for (int j = 1; j <= n; ++j) {
      factors(i, j) = a(i, j);
      if (rownorm < std::fabs(factors(i, j))) rownorm = std::fabs(factors(i, j));
    }
    if (rownorm == 0.0f) {
      lu.singular = true;
      return lu;
    }
    // The scale belongs to the row as stored in a, and is not updated during elimination. A row
    // whose largest element is 4 gets 0.25.
    scale(i) = float(1.0 / rownorm);
  }

  for (int k = 1; k <= n - 1; ++k) {
    // Pivot on the largest scaled candidate; among equals the first wins.
    float big = 0.0f;
    int pivotPosition = k;
    for (int p = k; p <= n; ++p) {
      const int ip = pivotOrder(p);
      // Scaling stops a row from winning merely because its numbers are large: a 10 in a row with
      // maximum 100 counts as 0.1 and loses to a 1 in a row with maximum 2, which counts as 0.5.
      const float size = float(std::fabs(double(factors(ip, k))) * scale(ip));
      if (size > big) {
        big = size;
        pivotPosition = p;
      }
    }
    if (big == 0.0f) {
      lu.singular = true;
      return lu;
    }
    if (pivotPosition != k) {
      const int swap = pivotOrder(k);
      pivotOrder(k) = pivotOrder(pivotPosition);
      pivotOrder(pivotPosition) = swap;
    }
    const int kp = pivotOrder(k);
    const float pivot = factors(kp, k);
    for (int p = k + 1; p <= n; ++p) {
      const int ip = pivotOrder(p);
      const float m = float(double(factors(ip, k)) / pivot);
      // The multiplier takes the place of the element that elimination turns into 0. With pivot
      // row (2, 4) and row (1, 5), m is 0.5 and the row becomes (0.5, 3).
      factors(ip, k) = m;
      for (int j = k + 1; j <= n; ++j) {
        factors(ip, j) = float(double(factors(ip, j)) - double(m) * factors(kp, j));
      }
    }
  }
  // The loop above ends at n - 1, so the last pivot is tested here, before back substitution can
  // divide by it.
  if (factors(pivotOrder(n), n) == 0.0f) lu.singular = true;
  return lu;
}

// Takes b in the original row order and reads it through pivotOrder. For rows (2, 4) and (1, 5)
// with b = (2, 4), the forward pass gives (2, 3) and the backward pass (-1, 1).
MomentVector solveWithFactors(int n, const LuFactors& lu, const MomentVector& b) {
  assert(n >= 1 && n <= kMaxOrder);
  const CoefficientMatrix& factors = lu.factors;
  const PivotOrder& pivotOrder = lu.pivotOrder;
  MomentVector x{};
  // Forward substitution with the unit lower factor; sums kept in single precision.
  x(1) = b(pivotOrder(1));
  for (int i = 2; i <= n; ++i) {
    const int ip = pivotOrder(i);
    float sum = 0.0f;
    for (int j = 1; j <= i - 1; ++j) sum += double(factors(ip, j)) * x(j);
    x(i) = float(double(b(ip)) - sum);
  }
  // Back substitution with the upper factor.
  x(n) = float(double(x(n)) / factors(pivotOrder(n), n));
  for (int i = n - 1; i >= 1; --i) {
    const int ip = pivotOrder(i);
    float sum = 0.0f;
    for (int j = i + 1; j <= n; ++j) sum += double(factors(ip, j)) * x(j);
    x(i) = float((double(x(i)) - sum) / factors(ip, i));
  }
  return x;
}

bool improveSolution(int n, const CoefficientMatrix& a, const MomentVector& b, MomentVector& x,
                     const LuFactors& lu) {
  assert(n >= 1 && n <= kMaxOrder);
  constexpr int kMaxRefinements = 13;
  constexpr float kSettled = 1.0e-20f;

  float xnorm = 0.0f;
  for (int i = 1; i <= n; ++i) {
    if (xnorm < std::fabs(x(i))) xnorm = std::fabs(x(i));
  }
  // A zero solution has no size to measure a relative change against, so it is accepted as it is.
  if (xnorm == 0.0f) return true;

  MomentVector r{};
  for (int iteration = 1; iteration <= kMaxRefinements; ++iteration) {
    // The residual is the one place where double precision is kept throughout.
    for (int i = 1; i <= n; ++i) {
      // b and a x nearly cancel, and a single-precision sum would lose the digits that the
      // correction depends on.
      double sum = 0.0;
      for (int j = 1; j <= n; ++j) sum += double(a(i, j)) * double(x(j));
      sum = double(b(i)) - sum;
      r(i) = float(sum);
    }
    const MomentVector dx = solveWithFactors(n, lu, r);
    float dxnorm = 0.0f;
    for (int i = 1; i <= n; ++i) {
      const float t = x(i);
      x(i) = float(double(x(i)) + dx(i));
      // Measures the change after rounding, so a correction too small to alter x(i) counts as 0.
      const float change = float(std::fabs(double(x(i)) - t));
      if (dxnorm < change) dxnorm = change;
    }
    // The limit is far finer than single precision, so elements about as large as xnorm must come
    // through a round unchanged. xnorm is the norm of the starting solution and is not updated.
    if (double(dxnorm) <= double(kSettled) * xnorm) return true;
  }
  return false;
}

}  // namespace kolvan
