#include "analysis/PooledCorrelationTests.h"

#include <algorithm>

#include "analysis/Pooling.h"
#include "estimation/Significance.h"

namespace kolvan {

PooledCorrelationTests testPooledCorrelations(const RunOptions& options,
                                              PooledAccumulators& pooled) {
  PooledCorrelationTests tests;
  if (options.personalitySignal + options.selfMeasures == 0) return tests;
  const int v = options.dyadicCount;
  const int p = options.personalityCount;
  const double N = options.subjectTotalReal;
  const double G = options.groupCountReal;
  const float f = float(N - G - 1.0);
  tests.df = static_cast<int>(f);

  for (int j = 1; j <= v; ++j) {
    pooled.actorEffectSquares(j) = float(pooled.actorEffectSquares(j) / (N - G));
    pooled.partnerEffectSquares(j) = float(pooled.partnerEffectSquares(j) / (N - G));
  }

  auto& cov = pooled.personalityCov;
  if (options.personalitySignal != 0) {
    for (int q = 1; q <= p; ++q) {
      tests.personalityVariance(q) = cov(q, q);
      for (int r = 1; r <= p; ++r) {
        if (r == q) {
          tests.of(6)(q, r) = 0.0f;
          continue;
        }
        // Only the element below the diagonal was summed.
        const float covariance = cov(std::max(q, r), std::min(q, r));
        tests.of(6)(q, r) = TTEST(covariance, cov(q, q), cov(r, r), f);
      }
      for (int j = 1; j <= v; ++j) {
        tests.of(7)(q, j) =
            TTEST(pooled.personalityActorCov(q, j), cov(q, q), pooled.actorEffectSquares(j), f);
        tests.of(8)(q, j) =
            TTEST(pooled.personalityPartnerCov(q, j), cov(q, q), pooled.partnerEffectSquares(j), f);
      }
    }
    mirrorLowerTriangle(cov, p);
  }

  if (options.selfMeasures != 0) {
    const auto& self = pooled.selfCov;
    for (int j = 1; j <= v; ++j) {
      for (int k = 1; k <= v; ++k) {
        tests.of(10)(j, k) =
            TTEST(pooled.selfActorCov(j, k), self(j, j), pooled.actorEffectSquares(k), f);
        tests.of(11)(j, k) =
            TTEST(pooled.selfPartnerCov(j, k), self(j, j), pooled.partnerEffectSquares(k), f);
        if (k <= j) tests.of(9)(j, k) = TTEST(self(j, k), self(j, j), self(k, k), f);
      }
    }
    for (int j = 1; j <= v; ++j) {
      for (int q = 1; q <= p; ++q) {
        tests.of(12)(q, j) = TTEST(pooled.personalitySelfCov(q, j), cov(q, q), self(j, j), f);
      }
    }
  }
  return tests;
}

void mirrorLowerTriangle(Matrix20& matrix, int count) {
  for (int j = 2; j <= count; ++j) {
    for (int k = 1; k < j; ++k) matrix(k, j) = matrix(j, k);
  }
}

void completePooledSelfTables(const RunOptions& options, PooledCorrelationTests& tests,
                              PooledAccumulators& pooled) {
  mirrorLowerTriangle(tests.of(9), options.dyadicCount);
  mirrorLowerTriangle(pooled.selfCov, options.dyadicCount);
}

void markSelfCorrelations(const RunOptions& options, const PooledCorrelationTests& tests,
                          SignificanceMarks& marks) {
  if (options.selfMeasures == 0) return;
  float oneTailed = 0.0f;
  float twoTailed = 0.0f;
  TRTR(tests.df, oneTailed, twoTailed);
  for (int i = 1; i <= options.dyadicCount; ++i) {
    BCR(marks.actor(40 + i), twoTailed, tests.of(10)(i, i), 2);
    BCR(marks.partner(40 + i), twoTailed, tests.of(11)(i, i), 2);
  }
}

}  // namespace kolvan
