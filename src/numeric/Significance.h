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

// The guards of the tests and correlations, relative to the data's own scale so that no result
// depends on the unit of the scores: a standard error at or below this fraction of the scale
// of its estimate is rounding noise (no t), and a variance at or below this fraction of the
// largest variance of its table counts as absent.
inline constexpr double kRelativeStandardErrorFloor = 1.0e-7;
inline constexpr double kRelativeVarianceFloor = 1.0e-5;

// An estimate divided by its jackknife standard error sqrt((m / (m + 1)) ss),
// where ss is the sum of squared leave-one-out deviations and m the group size
// less one; 0 when ss is 0 or the standard error is at or below
// kRelativeStandardErrorFloor times scale (the size of the quantities estimated).
float jackknifeT(float estimate, float squaredDeviations, float sizeLess1, double scale);

// kRelativeVarianceFloor times the largest of the first rows row variances and the first
// columns column variances.
double tableVarianceFloor(const VariableVector& rowVariances, const VariableVector& columnVariances,
                          int rows, int columns);

// A correlation of a matrix table before the table clamps it: 0 and
// undefined when either variance is at or below floor or not above 0.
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
TableCorrelation tableCorrelation(float covariance, float rowVariance, float columnVariance,
                                  double floor);

// r(i, j) = cov(i, j) / sqrt(rowVariances(i) columnVariances(j)) for the
// first rows x columns, clamped to [-1, 1]; 0 when either variance is at or below the
// table's floor (tableVarianceFloor).
VariableMatrix correlations(const VariableMatrix& covariances, const VariableVector& rowVariances,
                            const VariableVector& columnVariances, int rows, int columns);

}  // namespace kolvan
