#include "analysis/Pooling.h"

#include <cmath>

#include "estimation/Significance.h"

namespace kolvan {

void INIT(const RunOptions& options, PooledAccumulators& pooled) {
  const int p = options.personalityCount;
  const int v = options.dyadicCount;
  pooled.droppedCount = 0;
  if (p != 0) {
    for (int q = 1; q <= p; ++q) {
      pooled.personalityMeans(q) = 0.0f;
      for (int r = 1; r <= p; ++r) pooled.personalityCov(q, r) = 0.0f;
      for (int j = 1; j <= v; ++j) {
        pooled.personalityActorCov(q, j) = 0.0f;
        pooled.personalitySelfCov(q, j) = 0.0f;
        pooled.personalityPartnerCov(q, j) = 0.0f;
      }
    }
  }
  for (int i = 1; i <= v; ++i) {
    pooled.totals(i) = 1.0f;
    pooled.dyadicMeans(i) = 0.0f;
    pooled.selfMeans(i) = 0.0f;
    pooled.selfDyadicSquares(i) = 0.0f;
    pooled.actorEffectSquares(i) = 0.0f;
    pooled.partnerEffectSquares(i) = 0.0f;
    for (int j = 1; j <= v; ++j) {
      pooled.selfCov(j, i) = 0.0f;
      pooled.selfActorCov(j, i) = 0.0f;
      pooled.selfPartnerCov(j, i) = 0.0f;
      for (int kind = 0; kind < kComponentKinds; ++kind) {
        pooled.componentMeans[kind](j, i) = 0.0f;
        pooled.componentSquares[kind](j, i) = 0.0f;
      }
    }
  }
}

float GDP(float mean, float& squares, float a, float b, float c) {
  squares = float((double(squares) / b - double(mean) * mean * c) / a);
  if (squares < 1.0e-6f) return 0.0f;
  return float(double(mean) / std::sqrt(double(squares)));
}

float GAG(float mean, float squares, float c) {
  if (squares < 1.0e-5f) return 0.0f;
  const float scaled = float(double(mean) * c);
  return float(double(scaled) / std::sqrt(double(squares)));
}

float TTEST(float covariance, float variance1, float variance2, float df) {
  if (variance1 <= 1.0e-5f || variance2 <= 1.0e-5f) return 0.0f;
  const float r = float(double(covariance) / std::sqrt(double(variance1) * variance2));
  const double r2 = double(r) * r;
  if (r2 >= double(0.99999f)) return 0.0f;
  return float(r * std::sqrt(double(df) / (1.0 - r2)));
}

void accumulatePair(const PairEstimates& pair, int j, int k, const GroupComponents& components,
                    const RunOptions& options, const GroupSizeFactors& factors,
                    PooledAccumulators& pooled) {
  // Dividing by W = D / (n-1) weights the group by (n-1) / D.
  const double W = factors.dfWeight;
  const double d = factors.sizeLess1;
  const double e1 = pair.T(1), e2 = pair.T(2), e3 = pair.T(3);
  const double e4 = pair.T(4), e5 = pair.T(5), e6 = pair.T(6);
  auto& means = pooled.componentMeans;
  auto& squares = pooled.componentSquares;

  means[kActor](j, k) += e1 / W;
  means[kPartner](j, k) += e4 / W;
  means[kActorPartner](j, k) += components.actorPartner(j, k) / W;
  if (options.jackknife != 1) {
    squares[kActor](j, k) += e1 * e1 * d;
    squares[kPartner](j, k) += e4 * e4 * d;
    squares[kActorPartner](j, k) += e2 * e2 * d;
    squares[kRelIntra](j, k) += e5 * e5 * d;
    squares[kRelInter](j, k) += e6 * e6 * d;
    if (j != k) squares[kActorPartner](k, j) += e3 * e3 * d;
  }
  if (j != k) means[kActorPartner](k, j) += components.actorPartner(k, j) / W;
  means[kRelIntra](j, k) += e5 / W;
  means[kRelInter](j, k) += e6 / W;
}

int testPooledComponents(const RunOptions& options, PooledAccumulators& pooled) {
  const int v = options.dyadicCount;
  const float G = options.groupCountReal;
  const float N = options.subjectTotalReal;
  const float D = float(double(N) - G);
  auto& means = pooled.componentMeans;
  auto& squares = pooled.componentSquares;
  static constexpr int kOrder[] = {kActor, kPartner, kActorPartner, kRelIntra, kRelInter};

  if (options.jackknife == 0) {
    const float a = float(double(G) * (double(G) - 1.0));
    const float b = float(double(D) / G);
    const int df = options.groupCount - 1;
    if (df == 0) return 0;
    for (int j = 1; j <= v; ++j) {
      for (int k = 1; k <= j; ++k) {
        for (const int kind : kOrder) {
          squares[kind](j, k) = GDP(means[kind](j, k), squares[kind](j, k), a, b, G);
        }
        if (j != k) {
          squares[kActorPartner](k, j) =
              GDP(means[kActorPartner](k, j), squares[kActorPartner](k, j), a, b, G);
        }
      }
    }
    return df;
  }

  const int df = static_cast<int>(D);
  const float c = float(std::sqrt(double(D) * N));
  for (int j = 1; j <= v; ++j) {
    for (int k = 1; k <= j; ++k) {
      for (const int kind : kOrder) {
        squares[kind](j, k) = GAG(means[kind](j, k), squares[kind](j, k), c);
      }
      if (j != k) {
        squares[kActorPartner](k, j) =
            GAG(means[kActorPartner](k, j), squares[kActorPartner](k, j), c);
      }
    }
  }
  return df;
}

void completeSymmetric(const RunOptions& options, PooledAccumulators& pooled) {
  static constexpr int kSymmetric[] = {kActor, kPartner, kRelIntra, kRelInter};
  const int v = options.dyadicCount;
  for (int j = 2; j <= v; ++j) {
    for (int k = 1; k <= j - 1; ++k) {
      for (const int kind : kSymmetric) {
        pooled.componentSquares[kind](k, j) = pooled.componentSquares[kind](j, k);
      }
      for (const int kind : kSymmetric) {
        pooled.componentMeans[kind](k, j) = pooled.componentMeans[kind](j, k);
      }
    }
  }
}

void markPooledComponents(int componentDf, const RunOptions& options,
                          const PooledAccumulators& pooled, SignificanceMarks& marks) {
  const int v = options.dyadicCount;
  if (componentDf <= 0) {
    // A single group without the jackknife has no t values to mark.
    for (int i = 1; i <= v; ++i) {
      marks.actor(i) = marks.partner(i) = ' ';
      marks.actor(20 + i) = marks.partner(20 + i) = ' ';
    }
    return;
  }
  float c1 = 0.0f;
  float c2 = 0.0f;
  TRTR(componentDf, c1, c2);
  const auto& t = pooled.componentSquares;
  for (int i = 1; i <= v; ++i) {
    BCR(marks.actor(i), c1, t[kActor](i, i), 1);
    BCR(marks.partner(i), c1, t[kPartner](i, i), 1);
    BCR(marks.actor(20 + i), c2, t[kActorPartner](i, i), 2);
    BCR(marks.partner(20 + i), c2, t[kRelInter](i, i), 2);
  }
}

}  // namespace kolvan
