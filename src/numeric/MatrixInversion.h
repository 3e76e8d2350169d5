#pragma once
// The 6 x 6 coefficient matrix of the moment estimation and its inversion by
// LU decomposition with scaled partial pivoting and iterative improvement.
// Every routine works in single precision, reports failure in its result and
// never prints; the callers decide what a failure means.
#include <optional>

#include "numeric/FixedArrays.h"

namespace kolvan {

inline constexpr int kMaxOrder = 6;

// Square matrices of order at most six; every call of the program uses six.
using CoefficientMatrix = FixedMatrix<float, kMaxOrder, kMaxOrder>;
// Row k belongs to moment S_k, column m to component theta_m.
using ExpectationMatrix = CoefficientMatrix;
// The six moments of a pair of variables, or the six components solved from them.
using MomentVector = FixedVector<float, kMaxOrder>;
using PivotOrder = FixedVector<int, kMaxOrder>;

// E(N): expected values of the six moments as coefficients of the six
// components, for a group of N persons.
ExpectationMatrix expectationMatrix(float groupSize, bool noReciprocity);

// E(N)^-1, or nothing when the matrix cannot be inverted.
std::optional<CoefficientMatrix> invertExpectationMatrix(float groupSize, bool noReciprocity);

// a^-1 for the leading n x n block (n <= 6), or nothing when a is singular or
// a column does not settle under iterative improvement.
std::optional<CoefficientMatrix> invertMatrix(int n, const CoefficientMatrix& a);

// The factors of a: for row pivotOrder(i), columns k < i hold the multipliers
// (unit lower factor), columns k >= i the upper factor. Rows are never moved,
// only pivotOrder is permuted.
struct LuFactors {
  CoefficientMatrix factors{};
  PivotOrder pivotOrder{};
  bool singular = false;
};
LuFactors decomposeMatrix(int n, const CoefficientMatrix& a);

// Solves a x = b with the factors of a.
MomentVector solveWithFactors(int n, const LuFactors& lu, const MomentVector& b);

// Refines x by at most 13 rounds of iterative improvement; false when the
// solution did not settle.
bool improveSolution(int n, const CoefficientMatrix& a, const MomentVector& b, MomentVector& x,
                     const LuFactors& lu);

}  // namespace kolvan
