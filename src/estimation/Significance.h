#pragma once
// Critical values of Student's t, significance marks, jackknife t values and
// correlations from covariances.
#include "numeric/Arrays.h"

namespace kolvan {

// t1: one-tailed 5% critical value (95th percentile); t2: two-tailed 5%
// critical value (97.5th percentile). Both 9999999 for df <= 0.
void TRTR(int df, float& t1, float& t2);

// mark = '*' when the statistic reaches crit, ' ' when it falls short; kind 2
// tests |x| (two-sided), any other kind the signed x. Unordered: unchanged.
void BCR(char& mark, float crit, float x, int kind);

// est divided by its jackknife standard error sqrt((m / (m + 1)) ss), where ss
// is the sum of squared leave-one-out deviations and m the group size less
// one; 0 when ss < 1.0e-7.
float BAJ(float est, float ss, float m);

// r(i, j) = cov(i, j) / sqrt(va(i) vb(j)) clamped to [-1, 1]; 0 when either
// variance is 1.0e-5 or less.
void CORR(const Matrix20& cov, const Vector20& va, const Vector20& vb, Matrix20& r, int rows,
          int columns);

}  // namespace kolvan
