#pragma once
// Pooling the groups' components: the weighted sums per group, the tests of the
// pooled components after the last group, and their significance marks.
#include "analysis/PooledAccumulators.h"
#include "estimation/Components.h"
#include "estimation/GroupComponents.h"
#include "input/GroupSizeFactors.h"
#include "report/SignificanceMarks.h"
#include "setup/RunOptions.h"

namespace kolvan {

// Clears the pooled record before the first group (totals become 1).
void INIT(const RunOptions& options, PooledAccumulators& pooled);

// t of a weighted mean across groups; squares (sum of d e^2) is replaced by the
// squared standard error (squares / b - mean^2 c) / a. 0 below 1.0e-6.
float GDP(float mean, float& squares, float a, float b, float c);

// t of a pooled jackknife estimate: (mean c) / sqrt(squares); 0 below 1.0e-5.
float GAG(float mean, float squares, float c);

// t of the correlation of a covariance with df degrees of freedom; 0 for a
// variance of 1.0e-5 or less and for r^2 >= 0.99999.
float TTEST(float covariance, float variance1, float variance2, float df);

// Adds one pair's estimates to the pooled sums, weighted by (n-1)/D; without the
// jackknife also (n-1) e^2 to the squares.
void accumulatePair(const PairEstimates& pair, int j, int k, const GroupComponents& components,
                    const RunOptions& options, const GroupSizeFactors& factors,
                    PooledAccumulators& pooled);

// Replaces componentSquares by the t values of the pooled components and
// returns the component degrees of freedom (0: no test).
int testPooledComponents(const RunOptions& options, PooledAccumulators& pooled);

// Mirrors the lower triangle of the four symmetric kinds into the upper one,
// squares first, then means.
void completeSymmetric(const RunOptions& options, PooledAccumulators& pooled);

// Marks 1..20 and 21..40 of both sides from the pooled component t values.
void markPooledComponents(int componentDf, const RunOptions& options,
                          const PooledAccumulators& pooled, SignificanceMarks& marks);

}  // namespace kolvan
