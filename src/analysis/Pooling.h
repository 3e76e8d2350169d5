#pragma once
// Pooling the groups' components: the weighted sums per group, and the tests of
// the pooled components after the last group.
#include <array>
#include <span>

#include "estimation/Effects.h"
#include "estimation/Jackknife.h"
#include "model/GroupComponents.h"
#include "model/GroupSizeFactors.h"
#include "model/PooledSums.h"
#include "model/ProblemOptions.h"

namespace kolvan {

// The pooled sums before the first group: zero, with totals 1 for every variable.
PooledSums startPooledSums(const ProblemOptions& options);

// Adds the group's weighted dyadic means.
void poolGroupMeans(const VariableVector& groupMeans, const GroupSizeFactors& factors, int count,
                    PooledSums& pooled);

// Adds the group's squared-effect sums, each multiplied by n - 1.
void poolEffectSquares(const EffectSquares& squares, const GroupSizeFactors& factors, int count,
                       PooledSums& pooled);

// Adds every pair's components, weighted by (n-1)/D; without the jackknife
// also (n-1) e^2 to the squares.
void poolComponents(const GroupComponents& components, const GroupSizeFactors& factors,
                    const ProblemOptions& options, PooledSums& pooled);

// Adds (n-1)^2 J of the group's jackknife to the squares.
void poolJackknifeSums(const JackknifeSums& sums, const GroupSizeFactors& factors, int count,
                       PooledSums& pooled);

// Why a test of a component could not be made; the listing shows its t as 0.
enum class TestGap : unsigned char {
  None,
  NoSpread,              // the estimates it is judged by do not vary: a standard error of 0
  StandardErrorAtFloor,  // a standard error at or below kRelativeStandardErrorFloor of the scale
};

// The reason of an undefined test in words; empty for TestGap::None.
const char* testGapReason(TestGap gap);

// One group's estimate and its weight n - 1.
struct WeightedEstimate {
  double estimate = 0.0;
  double weight = 0.0;
};

// t of the weighted mean of the groups' estimates: the squared standard error is
// sum (w / W)(e - m)^2 / (G - 1), from the deviations about the weighted mean m; t is the shown
// (pooled) mean over the standard error, 0 and undefined for fewer than two groups and for a
// standard error at or below kRelativeStandardErrorFloor of the largest |e|.
struct AcrossGroupsTest {
  float t = 0.0f;
  double squaredStandardError = 0.0;
  bool defined = false;
  TestGap gap = TestGap::NoSpread;
};
AcrossGroupsTest acrossGroupsT(float shownMean, std::span<const WeightedEstimate> groups);

// A test of a pooled or of a group's component: t, the standard error it divides by, and why
// it is undefined (t is then 0).
struct ComponentTestValue {
  float t = 0.0f;
  double standardError = 0.0;
  TestGap gap = TestGap::None;
};

// t of a pooled jackknife estimate: (mean c) / sqrt(squares), with the standard error
// sqrt(squares) / c; undefined when the squares are 0 or that standard error is at or below
// the relative floor of scale, the largest magnitude among the estimate and the groups'
// estimates.
ComponentTestValue pooledJackknifeTest(float mean, float squares, float c, double scale);

// A group's jackknife test from the t the estimation left (0 where it found no standard
// error), the estimate, its sum of squared leave-one-out deviations and n - 1: the standard
// error sqrt(squares (n - 1) / n).
ComponentTestValue groupJackknifeTest(float t, float estimate, float squares, float sizeLess1);

// Why a correlation's t could not be made.
enum class CorrelationGap : unsigned char {
  None,
  RowVarianceAtFloor,     // the variance of the row at or below its floor, or not above 0
  ColumnVarianceAtFloor,  // the same of the column
  BothVariancesAtFloor,
  PerfectCorrelation,  // r^2 at or above 0.99999: no t
};

// The reason in words; empty for CorrelationGap::None.
const char* correlationGapReason(CorrelationGap gap);

struct CorrelationTestValue {
  float t = 0.0f;
  CorrelationGap gap = CorrelationGap::None;
};

// t of the correlation of a covariance with df degrees of freedom, variance 1 of its row and
// variance 2 of its column; 0 for a variance at or below its floor (or not above 0) and for
// r^2 >= 0.99999.
CorrelationTestValue correlationTest(float covariance, float variance1, float variance2, float df,
                                     double floor1, double floor2);

// kRelativeVarianceFloor times the largest of variances 1..count: the floor of a family of
// variances (the personality variables', the self ratings', the actor effects').
double varianceFloorOf(const VariableVector& variances, int count);
double varianceFloorOf(const VariableMatrix& covariances, int count);  // of the diagonal

// The tests of the components, pooled or a group's, apart from the sums they come from: per kind,
// the lower triangle and its mirror, and for the actor-partner kind both triangles.
struct ComponentTests {
  int df = 0;  // 0: the components are not tested (one group without the jackknife)
  std::array<FixedMatrix<ComponentTestValue, kMaxVariables, kMaxVariables>, kComponentKinds>
      values{};

  const ComponentTestValue& of(int kind, int row, int column) const {
    return values[static_cast<std::size_t>(kind)](row, column);
  }
  float t(int kind, int row, int column) const { return of(kind, row, column).t; }
};

// The tests of the pooled components: across groups (df G - 1) without the jackknife, from
// the pooled jackknife squares (df N - G) with it.
ComponentTests testPooledComponents(const ProblemOptions& options, const PooledSums& pooled);

// A group's jackknife tests (df n - 1 with the jackknife, else none) from the t values and the
// sums of squared leave-one-out deviations the estimation left.
ComponentTests groupJackknifeTests(const GroupComponents& components, const JackknifeSums& sums,
                                   const GroupSizeFactors& factors, int count);

// Mirrors the lower triangle of the symmetric pooled matrices into the upper one: the means
// of the four symmetric component kinds, the personality and the self covariances.
void completeSymmetric(const ProblemOptions& options, PooledSums& pooled);

}  // namespace kolvan
