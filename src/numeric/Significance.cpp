/*
 * Decides whether statistics reach the 5% level and turns covariances into correlations. Critical
 * values come from a table for small df and from fitted curves above it; reachesSignificance
 * passes them to markSignificance, so its answer and a printed mark follow the same comparison.
 * For correlations, one floor is derived from the variances of the whole table and then applied to
 * each cell. Values that cannot be formed, such as a t without a usable standard error, come back
 * as 0.
 */
#include "numeric/Significance.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kolvan {

namespace {

// Student's t percentiles to three decimals, df = 1..30.
constexpr std::array<float, 30> kOneTailed = {
    6.314f, 2.920f, 2.353f, 2.132f, 2.015f, 1.943f, 1.895f, 1.860f, 1.833f, 1.812f,
    1.796f, 1.782f, 1.771f, 1.761f, 1.753f, 1.746f, 1.740f, 1.734f, 1.729f, 1.725f,
    1.721f, 1.717f, 1.714f, 1.711f, 1.708f, 1.706f, 1.703f, 1.701f, 1.699f, 1.697f};
constexpr std::array<float, 30> kTwoTailed = {
    12.706f, 4.303f, 3.182f, 2.776f, 2.571f, 2.447f, 2.365f, 2.306f, 2.262f, 2.228f,
    2.201f,  2.179f, 2.160f, 2.145f, 2.131f, 2.120f, 2.110f, 2.101f, 2.093f, 2.086f,
    2.080f,  2.074f, 2.069f, 2.064f, 2.060f, 2.056f, 2.052f, 2.048f, 2.045f, 2.042f};

}  // namespace

CriticalValues criticalTValues(int df) {
  const float d = float(df);
  if (d <= 0.0f) return {9999999.0f, 9999999.0f};
  if (df <= 30) {
    // The tables start at df = 1, hence the shift: df = 10 reads 1.812 and 2.228.
    return {kOneTailed[static_cast<std::size_t>(df - 1)],
            kTwoTailed[static_cast<std::size_t>(df - 1)]};
  }
  CriticalValues c;
  float& t1 = c.oneTailed;
  float& t2 = c.twoTailed;
  // Between the table and the normal limit the critical values follow power
  // curves in 1/df that meet at df = 30, 50 and 100.
  if (df <= 50) {
    // 1/30 and 1/30 - 1/50, as the single-precision constants they were written as
    constexpr float kA = 0.033333335f;
    constexpr float kB = 0.013333335f;
    // p rises from 0 at df = 30 to 1 at df = 50. At df = 40 it is 0.625, which gives about 1.683
    // and 2.021.
    const double p = (double(kA) - 1.0 / d) / kB;
    const double power = std::pow(p, double(0.93f));
    t1 = float(double(1.697f) - double(0.021f) * power);
    t2 = float(double(2.042f) - double(0.033f) * power);
  } else if (df <= 100) {
    // p is 0 at df = 50 and 1 at df = 100, where the values arrive at 1.660 and 1.984.
    const double p = (double(0.02f) - 1.0 / d) / double(0.01f);
    const double power = std::pow(p, double(0.95f));
    t1 = float(double(1.676f) - double(0.016f) * power);
    t2 = float(double(2.009f) - double(0.025f) * power);
  } else {
    // p is 1 at df = 100 and shrinks towards 0, so the values fall to the normal limits 1.645 and
    // 1.96.
    const double p = double(100.0f) / d;
    const double power = std::pow(p, double(0.98f));
    t1 = float(double(1.645f) + double(0.015f) * power);
    t2 = float(double(1.96f) + double(0.024f) * power);
  }
  return c;
}

void markSignificance(char& mark, float crit, float statistic, TestSides sides) {
  // A one-sided test keeps the sign, so a strongly negative statistic is not marked.
  const float s = sides == TestSides::Two ? std::fabs(statistic) : statistic;
  if (s >= crit) mark = '*';
  if (s < crit) mark = ' ';
}

bool reachesSignificance(float t, int df, TestSides sides) {
  const CriticalValues critical = criticalTValues(df);
  // The blank start matters for a NaN t, which leaves the mark untouched and so yields false.
  char mark = ' ';
  markSignificance(mark, sides == TestSides::One ? critical.oneTailed : critical.twoTailed, t,
                   sides);
  return mark == '*';
}

// An estimate of 0.6 with ss = 0.05 and m = 4 has standard error sqrt(0.05 * 4 / 5) = 0.2, so t =
// 3.
float jackknifeT(float estimate, float squaredDeviations, float sizeLess1, double scale) {
  const double ss = squaredDeviations;
  const double m = sizeLess1;
  const double standardError = std::sqrt(ss * m / (m + 1.0));
  // Written as negated comparisons so that a NaN also ends in 0.
  if (!(ss > 0.0) || !(standardError > kRelativeStandardErrorFloor * scale)) return 0.0f;
  return float(double(estimate) * std::sqrt((m + 1.0) / (ss * m)));
}

TableCorrelation tableCorrelation(float covariance, float rowVariance, float columnVariance,
                                  double floor) {
  TableCorrelation r;
  // The negation counts a NaN variance as too small. The test against 0 matters if a caller passes
  // a negative floor.
  r.rowVarianceTooSmall = !(rowVariance > floor) || !(rowVariance > 0.0f);
  r.columnVarianceTooSmall = !(columnVariance > floor) || !(columnVariance > 0.0f);
  if (r.undefined()) return r;
  // Left unclamped so that clamped() can still tell when the value lay outside [-1, 1]. Covariance
  // 0.3 with variances 0.25 and 1 gives 0.6.
  r.raw = float(double(covariance) / std::sqrt(double(rowVariance) * columnVariance));
  return r;
}

double tableVarianceFloor(const VariableVector& rowVariances, const VariableVector& columnVariances,
                          int rows, int columns) {
  // Starting at 0 keeps the floor from going negative when every variance estimate is negative.
  double largest = 0.0;
  for (int i = 1; i <= rows; ++i) largest = std::max(largest, double(rowVariances(i)));
  for (int j = 1; j <= columns; ++j) largest = std::max(largest, double(columnVariances(j)));
  return kRelativeVarianceFloor * largest;
}

VariableMatrix correlations(const VariableMatrix& covariances, const VariableVector& rowVariances,
                            const VariableVector& columnVariances, int rows, int columns) {
  const double floor = tableVarianceFloor(rowVariances, columnVariances, rows, columns);
  VariableMatrix r{};
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= columns; ++j)
      r(i, j) =
          tableCorrelation(covariances(i, j), rowVariances(i), columnVariances(j), floor).shown();
  return r;
}

}  // namespace kolvan
