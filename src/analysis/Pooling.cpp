#include "analysis/Pooling.h"

#include <cmath>

#include "numeric/Significance.h"

namespace kolvan {

PooledSums startPooledSums(const ProblemOptions& options) {
  PooledSums pooled;
  for (int i = 1; i <= options.dyadicCount; ++i) pooled.totals(i) = 1.0f;
  return pooled;
}

void poolGroupMeans(const VariableVector& groupMeans, const GroupSizeFactors& factors, int count,
                    PooledSums& pooled) {
  for (int v = 1; v <= count; ++v)
    pooled.dyadicMeans(v) += double(groupMeans(v)) / double(factors.sizeWeight);
}

void poolEffectSquares(const EffectSquares& squares, const GroupSizeFactors& factors, int count,
                       PooledSums& pooled) {
  const double n1 = factors.sizeLess1;
  for (int v = 1; v <= count; ++v) {
    pooled.actorEffectSquares(v) += double(squares.actor(v)) * n1;
    pooled.partnerEffectSquares(v) += double(squares.partner(v)) * n1;
  }
}

void poolComponents(const GroupComponents& components, const GroupSizeFactors& factors,
                    const ProblemOptions& options, PooledSums& pooled) {
  // Dividing by W = D / (n-1) weights the group by (n-1) / D.
  const double W = factors.dfWeight;
  const double d = factors.sizeLess1;
  auto& means = pooled.componentMeans;
  auto& squares = pooled.componentSquares;
  const GroupComponents& c = components;
  for (int j = 1; j <= options.dyadicCount; ++j) {
    for (int k = 1; k <= j; ++k) {
      const double actor = c.actorActor(j, k);
      const double partner = c.partnerPartner(j, k);
      const double relationship = c.relationship(j, k);
      const double reciprocity = c.dyadicReciprocity(j, k);
      means[kActor](j, k) += actor / W;
      means[kPartner](j, k) += partner / W;
      means[kActorPartner](j, k) += c.actorPartner(j, k) / W;
      if (!options.jackknife) {
        // The actor-partner estimate of the pair; on the diagonal the one solved first.
        const double actorPartner = j != k ? c.actorPartner(j, k) : c.diagonalActorPartner(j);
        squares[kActor](j, k) += actor * actor * d;
        squares[kPartner](j, k) += partner * partner * d;
        squares[kActorPartner](j, k) += actorPartner * actorPartner * d;
        squares[kRelationship](j, k) += relationship * relationship * d;
        squares[kDyadicReciprocity](j, k) += reciprocity * reciprocity * d;
        if (j != k) {
          const double partnerActor = c.actorPartner(k, j);
          squares[kActorPartner](k, j) += partnerActor * partnerActor * d;
        }
      }
      if (j != k) means[kActorPartner](k, j) += c.actorPartner(k, j) / W;
      means[kRelationship](j, k) += relationship / W;
      means[kDyadicReciprocity](j, k) += reciprocity / W;
    }
  }
}

void poolJackknifeSums(const JackknifeSums& sums, const GroupSizeFactors& factors, int count,
                       PooledSums& pooled) {
  const float Q = float(double(factors.sizeLess1) * factors.sizeLess1);
  for (int v = 1; v <= count; ++v) {
    for (int w = 1; w <= v; ++w) {
      for (int kind = 0; kind < kComponentKinds; ++kind)
        pooled.componentSquares[kind](v, w) += double(Q) * sums[kind](v, w);
      if (v != w)
        pooled.componentSquares[kActorPartner](w, v) += double(Q) * sums[kActorPartner](w, v);
    }
  }
}

AcrossGroupsTest acrossGroupsT(float mean, float squares, float a, float b, float c) {
  AcrossGroupsTest test;
  test.squaredStandardError = float((double(squares) / b - double(mean) * mean * c) / a);
  if (test.squaredStandardError < 1.0e-6f) return test;
  test.t = float(double(mean) / std::sqrt(double(test.squaredStandardError)));
  return test;
}

float pooledJackknifeT(float mean, float squares, float c) {
  if (squares < 1.0e-5f) return 0.0f;
  const float scaled = float(double(mean) * c);
  return float(double(scaled) / std::sqrt(double(squares)));
}

float correlationT(float covariance, float variance1, float variance2, float df) {
  if (variance1 <= 1.0e-5f || variance2 <= 1.0e-5f) return 0.0f;
  const float r = float(double(covariance) / std::sqrt(double(variance1) * variance2));
  const double r2 = double(r) * r;
  if (r2 >= double(0.99999f)) return 0.0f;
  return float(r * std::sqrt(double(df) / (1.0 - r2)));
}

namespace {
constexpr int kTestOrder[] = {kActor, kPartner, kActorPartner, kRelationship, kDyadicReciprocity};
}  // namespace

int testPooledComponents(const ProblemOptions& options, PooledSums& pooled) {
  const int v = options.dyadicCount;
  const float G = options.groupCountReal;
  const float N = options.subjectTotalReal;
  const float D = float(double(N) - G);
  auto& means = pooled.componentMeans;
  auto& squares = pooled.componentSquares;

  if (!options.jackknife) {
    const float a = float(double(G) * (double(G) - 1.0));
    const float b = float(double(D) / G);
    const int df = options.groupCount - 1;
    if (df == 0) return 0;
    auto test = [&](int kind, int j, int k) {
      squares[kind](j, k) = acrossGroupsT(means[kind](j, k), squares[kind](j, k), a, b, G).t;
    };
    for (int j = 1; j <= v; ++j) {
      for (int k = 1; k <= j; ++k) {
        for (const int kind : kTestOrder) test(kind, j, k);
        if (j != k) test(kActorPartner, k, j);
      }
    }
    return df;
  }

  const int df = static_cast<int>(D);
  const float c = float(std::sqrt(double(D) * N));
  for (int j = 1; j <= v; ++j) {
    for (int k = 1; k <= j; ++k) {
      for (const int kind : kTestOrder) {
        squares[kind](j, k) = pooledJackknifeT(means[kind](j, k), squares[kind](j, k), c);
      }
      if (j != k) {
        squares[kActorPartner](k, j) =
            pooledJackknifeT(means[kActorPartner](k, j), squares[kActorPartner](k, j), c);
      }
    }
  }
  return df;
}

void completeSymmetric(int count, PooledSums& pooled) {
  for (const int kind : {kActor, kPartner, kRelationship, kDyadicReciprocity}) {
    mirrorLowerTriangle(pooled.componentSquares[kind], count);
    mirrorLowerTriangle(pooled.componentMeans[kind], count);
  }
}

void markPooledComponents(int componentDf, int count, const PooledSums& pooled,
                          SignificanceMarks& marks) {
  if (componentDf <= 0) {
    // A single group without the jackknife has no t values to mark.
    for (int i = 1; i <= count; ++i) {
      marks.actor(i) = marks.partner(i) = ' ';
      marks.actor(20 + i) = marks.partner(20 + i) = ' ';
    }
    return;
  }
  const CriticalValues critical = criticalTValues(componentDf);
  const auto& t = pooled.componentSquares;
  for (int i = 1; i <= count; ++i) {
    markSignificance(marks.actor(i), critical.oneTailed, t[kActor](i, i), TestSides::One);
    markSignificance(marks.partner(i), critical.oneTailed, t[kPartner](i, i), TestSides::One);
    markSignificance(marks.actor(20 + i), critical.twoTailed, t[kActorPartner](i, i),
                     TestSides::Two);
    markSignificance(marks.partner(20 + i), critical.twoTailed, t[kDyadicReciprocity](i, i),
                     TestSides::Two);
  }
}

}  // namespace kolvan
