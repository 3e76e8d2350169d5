#pragma once
// Pooling the groups' components: the weighted sums per group, the tests of the
// pooled components after the last group, and their significance marks.
#include <span>

#include "estimation/Effects.h"
#include "estimation/Jackknife.h"
#include "model/GroupComponents.h"
#include "model/GroupSizeFactors.h"
#include "model/PooledSums.h"
#include "model/ProblemOptions.h"
#include "model/SignificanceMarks.h"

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
};
AcrossGroupsTest acrossGroupsT(float shownMean, std::span<const WeightedEstimate> groups);

// t of a pooled jackknife estimate: (mean c) / sqrt(squares); 0 when the standard error
// sqrt(squares) / c is at or below the relative floor of scale, the largest magnitude among the
// estimate and the groups' estimates.
float pooledJackknifeT(float mean, float squares, float c, double scale);

// t of the correlation of a covariance with df degrees of freedom; 0 for a
// variance at or below its floor (or not above 0) and for r^2 >= 0.99999.
float correlationT(float covariance, float variance1, float variance2, float df, double floor1,
                   double floor2);

// kRelativeVarianceFloor times the largest of variances 1..count: the floor of a family of
// variances (the personality variables', the self ratings', the actor effects').
double varianceFloorOf(const VariableVector& variances, int count);
double varianceFloorOf(const VariableMatrix& covariances, int count);  // of the diagonal

// Replaces componentSquares by the t values of the pooled components and
// returns the component degrees of freedom (0: no test).
int testPooledComponents(const ProblemOptions& options, PooledSums& pooled);

// Mirrors the lower triangle of the four symmetric kinds into the upper one,
// squares first, then means.
void completeSymmetric(int count, PooledSums& pooled);

// Marks 1..20 and 21..40 of both sides from the pooled component t values.
void markPooledComponents(int componentDf, int count, const PooledSums& pooled,
                          SignificanceMarks& marks);

}  // namespace kolvan
