#pragma once
// Pooling the groups' components: the weighted sums per group, the tests of the
// pooled components after the last group, and their significance marks.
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

// t of a weighted mean across groups, from the sum of d e^2 of the groups:
// the squared standard error is (squares / b - mean^2 c) / a; t is 0 when it
// is below 1.0e-6.
struct AcrossGroupsTest {
  float t = 0.0f;
  float squaredStandardError = 0.0f;
};
AcrossGroupsTest acrossGroupsT(float mean, float squares, float a, float b, float c);

// t of a pooled jackknife estimate: (mean c) / sqrt(squares); 0 below 1.0e-5.
float pooledJackknifeT(float mean, float squares, float c);

// t of the correlation of a covariance with df degrees of freedom; 0 for a
// variance of 1.0e-5 or less and for r^2 >= 0.99999.
float correlationT(float covariance, float variance1, float variance2, float df);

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
