/*
 * Turns the sums pooled over all groups into variances and t values for correlations that involve
 * self or personality measures. testPooledCorrelations comes first: it rescales the squared
 * effects in place and fills the record that the other two functions take.
 * completePooledSelfTables then fills the upper halves for printing, while markSelfCorrelations
 * reads diagonals alone and so can run before or after it.
 */
#include "analysis/PooledCorrelationTests.h"

#include <algorithm>

#include "analysis/Pooling.h"
#include "numeric/Significance.h"

namespace kolvan {

// The divisions below work in place, so a second call on the same sums would divide the effect
// variances again.
PooledCorrelationTests testPooledCorrelations(const ProblemOptions& options, bool selfMeasures,
                                              PooledSums& pooled) {
  PooledCorrelationTests tests;
  if (!options.hasPersonality() && !selfMeasures) return tests;
  const int v = options.dyadicCount;
  const int p = options.personalityCount;
  const double N = options.subjectTotalReal;
  const double G = options.groupCountReal;
  // For example, 40 subjects in 8 groups leave 31 degrees of freedom.
  const float f = float(N - G - 1.0);
  tests.df = static_cast<int>(f);

  // This has to come before the floors and the tests, which both read these elements as variances
  // and no longer as sums.
  for (int j = 1; j <= v; ++j) {
    pooled.actorEffectSquares(j) = float(pooled.actorEffectSquares(j) / (N - G));
    pooled.partnerEffectSquares(j) = float(pooled.partnerEffectSquares(j) / (N - G));
  }

  // Each family of variances has its own floor, relative to its largest variance.
  auto& cov = pooled.personalityCov;
  const double personalityFloor = varianceFloorOf(cov, p);
  const double actorFloor = varianceFloorOf(pooled.actorEffectSquares, v);
  const double partnerFloor = varianceFloorOf(pooled.partnerEffectSquares, v);
  const double selfFloor = varianceFloorOf(pooled.selfCov, v);
  if (options.hasPersonality()) {
    for (int q = 1; q <= p; ++q) {
      tests.personalityVariance(q) = cov(q, q);
      for (int r = 1; r <= p; ++r) {
        if (r == q) {
          // A variable's correlation with itself is 1 and has no test, so its cell is set to 0.
          tests.of(6)(q, r) = 0.0f;
          continue;
        }
        // Only the element below the diagonal was summed.
        const float covariance = cov(std::max(q, r), std::min(q, r));
        tests.of(6)(q, r) = correlationT(covariance, cov(q, q), cov(r, r), f, personalityFloor,
                                       personalityFloor);
      }
      for (int j = 1; j <= v; ++j) {
        tests.of(7)(q, j) = correlationT(pooled.personalityActorCov(q, j), cov(q, q),
                                         pooled.actorEffectSquares(j), f, personalityFloor,
                                         actorFloor);
        tests.of(8)(q, j) = correlationT(pooled.personalityPartnerCov(q, j), cov(q, q),
                                         pooled.partnerEffectSquares(j), f, personalityFloor,
                                         partnerFloor);
      }
    }
    // The loop above picks the lower element by itself, so the mirroring can wait until here; the
    // later reads of cov use the diagonal, which it leaves alone.
    mirrorLowerTriangle(cov, p);
  }

  if (selfMeasures) {
    const auto& self = pooled.selfCov;
    for (int j = 1; j <= v; ++j) {
      for (int k = 1; k <= v; ++k) {
        tests.of(10)(j, k) = correlationT(pooled.selfActorCov(j, k), self(j, j),
                                          pooled.actorEffectSquares(k), f, selfFloor, actorFloor);
        tests.of(11)(j, k) = correlationT(pooled.selfPartnerCov(j, k), self(j, j),
                                          pooled.partnerEffectSquares(k), f, selfFloor,
                                          partnerFloor);
        // On the diagonal r is 1, for which correlationT returns 0.
        if (k <= j)
          tests.of(9)(j, k) =
              correlationT(self(j, k), self(j, j), self(k, k), f, selfFloor, selfFloor);
      }
    }
    // Rows are personality variables and columns self measures; with p equal to 0 the inner loop
    // does nothing.
    for (int j = 1; j <= v; ++j) {
      for (int q = 1; q <= p; ++q) {
        tests.of(12)(q, j) =
            correlationT(pooled.personalitySelfCov(q, j), cov(q, q), self(j, j), f,
                         personalityFloor, selfFloor);
      }
    }
  }
  return tests;
}

void completePooledSelfTables(int count, PooledCorrelationTests& tests, PooledSums& pooled) {
  mirrorLowerTriangle(tests.of(9), count);
  mirrorLowerTriangle(pooled.selfCov, count);
}

void markSelfCorrelations(int count, const PooledCorrelationTests& tests,
                          SignificanceMarks& marks) {
  // Two-tailed, because a correlation can depart from zero in either direction.
  const float twoTailed = criticalTValues(tests.df).twoTailed;
  for (int i = 1; i <= count; ++i) {
    markSignificance(marks.actor(40 + i), twoTailed, tests.of(10)(i, i), TestSides::Two);
    markSignificance(marks.partner(40 + i), twoTailed, tests.of(11)(i, i), TestSides::Two);
  }
}

}  // namespace kolvan
