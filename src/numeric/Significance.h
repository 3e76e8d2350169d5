#pragma once
// Critical values of Student's t, significance marks, jackknife t values and
// correlations from covariances.
#include "numeric/FixedArrays.h"

namespace kolvan {

// The 5% critical values of Student's t with df degrees of freedom: one-tailed
// (95th percentile) and two-tailed (97.5th percentile); both 9999999 for df <= 0.
struct CriticalValues {
  float oneTailed = 0.0f;
  float twoTailed = 0.0f;
};
CriticalValues criticalTValues(int df);

// Variances are tested one-sided on the signed value, covariances and
// correlations two-sided on the absolute value.
enum class TestSides { One, Two };

// mark becomes '*' when the statistic reaches crit and ' ' when it falls
// short; when the comparison is unordered (NaN) the mark is left as it was.
void markSignificance(char& mark, float crit, float statistic, TestSides sides);

// Whether a t with df degrees of freedom reaches the 5% critical value, decided
// by markSignificance: what a mark of the value would show.
bool reachesSignificance(float t, int df, TestSides sides);

// An estimate divided by its jackknife standard error sqrt((m / (m + 1)) ss),
// where ss is the sum of squared leave-one-out deviations and m the group size
// less one; 0 when ss < 1.0e-7.
float jackknifeT(float estimate, float squaredDeviations, float sizeLess1);

// A correlation of a matrix table before the table clamps it: 0 and
// undefined when either variance is 1.0e-5 or less.
struct TableCorrelation {
  float raw = 0.0f;
  bool rowVarianceTooSmall = false;
  bool columnVarianceTooSmall = false;

  bool undefined() const { return rowVarianceTooSmall || columnVarianceTooSmall; }
  bool clamped() const { return raw > 1.0f || raw < -1.0f; }
  // The value of the table: clamped to [-1, 1].
  float shown() const {
    if (raw > 1.0f) return 1.0f;
    if (raw < -1.0f) return -1.0f;
    return raw;
  }
};
TableCorrelation tableCorrelation(float covariance, float rowVariance, float columnVariance);

// r(i, j) = cov(i, j) / sqrt(rowVariances(i) columnVariances(j)) for the
// first rows x columns, clamped to [-1, 1]; 0 when either variance is 1.0e-5
// or less.
VariableMatrix correlations(const VariableMatrix& covariances, const VariableVector& rowVariances,
                            const VariableVector& columnVariances, int rows, int columns);

}  // namespace kolvan
