#pragma once
// The 6 x 6 coefficient matrix of the moment estimation and its inversion by
// LU decomposition with scaled partial pivoting and iterative improvement.
// Every routine reports failure through singularFlag (1.0 = failure) and never
// prints; the callers decide what a failure means.
#include "numeric/Arrays.h"

namespace kolvan {

inline constexpr int kMaxOrder = 6;

// Row k belongs to moment S_k, column m to component theta_m.
using ExpectationMatrix = Matrix6;
using Vector6 = Vec<float, kMaxOrder>;
using PivotOrder = Vec<int, kMaxOrder>;

// E(N): expected values of the six moments as coefficients of the six
// components, for a group of N persons.
ExpectationMatrix expectationMatrix(float N, int noReciprocity);

// inverse = E(N)^-1. Returns singularFlag: 0.0 on success, 1.0 when the
// matrix could not be inverted (inverse then only partly written).
float CPMA(float N, Matrix6& inverse, int noReciprocity);

// ainv = a^-1 for the leading n x n block (n <= 6). The caller sets
// singularFlag to 0 before the call; 1.0 afterwards means failure.
void INVRT1(int n, const Matrix6& a, Matrix6& ainv, Matrix6& factors, PivotOrder& pivotOrder,
            float& singularFlag);

// Factors a; rows are never moved, only pivotOrder is permuted.
void DECMP1(int n, const Matrix6& a, Matrix6& factors, PivotOrder& pivotOrder, float& singularFlag);

// Solves a x = b with the factors of DECMP1.
void SOLVE1(int n, const Matrix6& factors, const Vector6& b, Vector6& x,
            const PivotOrder& pivotOrder);

// Refines x by at most 13 rounds of iterative improvement.
void IMPRV1(int n, const Matrix6& a, const Vector6& b, Vector6& x, const Matrix6& factors,
            const PivotOrder& pivotOrder, float& singularFlag);

}  // namespace kolvan
