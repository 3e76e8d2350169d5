/*
 * Turns the sums pooled over the groups into t tests of correlations. The squared-effect sums
 * become actor and partner variances first, since they serve both as denominators and as the
 * source of their floors; each covariance then goes to correlationTest with its two variances. The
 * sums must already hold the last group, because nothing here can be updated afterwards.
 */
#include "analysis/PooledCorrelationTests.h"

#include <algorithm>

namespace kolvan {

PooledCorrelationTests testPooledCorrelations(const ProblemOptions& options, bool selfMeasures,
                                              const PooledSums& pooled) {
  PooledCorrelationTests tests;
  // The early return leaves df at 0 and the effect variances at zero as well, not only the tests.
  if (!options.hasPersonality() && !selfMeasures) return tests;
  const int v = options.dyadicCount;
  const int p = options.personalityCount;
  const double N = options.subjectTotalReal;
  const double G = options.groupCountReal;
  // The tests lose one more degree of freedom than the variances: with N = 40 and G = 8 the
  // variances divide by 32 and f is 31.
  const float f = float(N - G - 1.0);
  tests.df = static_cast<int>(f);

  VariableVector& actor = tests.actorEffectVariance;
  VariableVector& partner = tests.partnerEffectVariance;
  for (int j = 1; j <= v; ++j) {
    actor(j) = float(pooled.actorEffectSquares(j) / (N - G));
    partner(j) = float(pooled.partnerEffectSquares(j) / (N - G));
  }

  // Each family of variances has its own floor, relative to its largest variance.
  const auto& cov = pooled.personalityCov;
  const double personalityFloor = varianceFloorOf(cov, p);
  const double actorFloor = varianceFloorOf(actor, v);
  const double partnerFloor = varianceFloorOf(partner, v);
  const double selfFloor = varianceFloorOf(pooled.selfCov, v);
  if (options.hasPersonality()) {
    for (int q = 1; q <= p; ++q) {
      tests.personalityVariance(q) = cov(q, q);
      for (int r = 1; r <= p; ++r) {
        if (r == q) {
          // A variable against itself gets an empty entry here, whereas the diagonal of table 9
          // goes through correlationTest and, for a variance above its floor, comes back as
          // PerfectCorrelation.
          tests.of(6)(q, r) = {};
          continue;
        }
        // Only the element below the diagonal was summed.
        const float covariance = cov(std::max(q, r), std::min(q, r));
        tests.of(6)(q, r) = correlationTest(covariance, cov(q, q), cov(r, r), f, personalityFloor,
                                            personalityFloor);
      }
      for (int j = 1; j <= v; ++j) {
        tests.of(7)(q, j) = correlationTest(pooled.personalityActorCov(q, j), cov(q, q), actor(j),
                                            f, personalityFloor, actorFloor);
        tests.of(8)(q, j) = correlationTest(pooled.personalityPartnerCov(q, j), cov(q, q),
                                            partner(j), f, personalityFloor, partnerFloor);
      }
    }
  }

  if (selfMeasures) {
    const auto& self = pooled.selfCov;
    for (int j = 1; j <= v; ++j) {
      for (int k = 1; k <= v; ++k) {
        tests.of(10)(j, k) = correlationTest(pooled.selfActorCov(j, k), self(j, j), actor(k), f,
                                             selfFloor, actorFloor);
        tests.of(11)(j, k) = correlationTest(pooled.selfPartnerCov(j, k), self(j, j), partner(k), f,
                                             selfFloor, partnerFloor);
        if (k <= j)
          tests.of(9)(j, k) =
              correlationTest(self(j, k), self(j, j), self(k, k), f, selfFloor, selfFloor);
      }
    }
    // Only k <= j was tested above, so the upper half has to be copied before the table is read by
    // row.
    mirrorLowerTriangle(tests.of(9), v);
    for (int j = 1; j <= v; ++j) {
      for (int q = 1; q <= p; ++q) {
        tests.of(12)(q, j) = correlationTest(pooled.personalitySelfCov(q, j), cov(q, q), self(j, j),
                                             f, personalityFloor, selfFloor);
      }
    }
  }
  return tests;
}

}  // namespace kolvan
