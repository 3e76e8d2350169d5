#include "estimation/Effects.h"

namespace kolvan {

EffectCoefficients effectCoefficients(const GroupSizeFactors& factors) {
  const double n = factors.size;
  const double n1 = factors.sizeLess1;
  const double n2 = factors.sizeLess2;
  EffectCoefficients k;
  k.K1 = float(n1 * n1 / (n * n2));
  k.K2 = float(n1 / (n * n2));
  k.K3 = float(n1 / n2);
  return k;
}

void computeEffects(const RoundRobinData& data, const RunOptions& options,
                    const GroupSizeFactors& factors, GroupEffects& effects) {
  const EffectCoefficients k = effectCoefficients(factors);
  for (int v = 1; v <= options.dyadicCount; ++v) {
    const double m = data.groupMeans(v);
    for (int i = 1; i <= options.groupSize; ++i) {
      const double r = data.actorMeans(i, v);
      const double c = data.partnerMeans(i, v);
      effects.actorEffects(i, v) = float((k.K1 * r + k.K2 * c) - k.K3 * m);
      effects.partnerEffects(i, v) = float((k.K1 * c + k.K2 * r) - k.K3 * m);
    }
  }
}

EffectSquares addEffectSquares(const GroupEffects& effects, const RunOptions& options,
                               const GroupSizeFactors& factors, PooledAccumulators& pooled) {
  const double n1 = factors.sizeLess1;
  EffectSquares squares;
  for (int v = 1; v <= options.dyadicCount; ++v) {
    float& sa = squares.actor(v);
    float& sp = squares.partner(v);
    for (int i = 1; i <= options.groupSize; ++i) {
      const double a = effects.actorEffects(i, v);
      const double b = effects.partnerEffects(i, v);
      sa += a * a / n1;
      sp += b * b / n1;
    }
    pooled.actorEffectSquares(v) += double(sa) * n1;
    pooled.partnerEffectSquares(v) += double(sp) * n1;
  }
  return squares;
}

EffectSquares estimateEffects(const RoundRobinData& data, const RunOptions& options,
                              const GroupSizeFactors& factors, GroupEffects& effects,
                              PooledAccumulators& pooled) {
  computeEffects(data, options, factors, effects);
  return addEffectSquares(effects, options, factors, pooled);
}

namespace {

void shiftEffects(GroupEffects& effects, const RoundRobinData& data, const RunOptions& options,
                  double sign) {
  for (int v = 1; v <= options.dyadicCount; ++v) {
    const double m = sign * data.groupMeans(v);
    for (int i = 1; i <= options.groupSize; ++i) {
      effects.actorEffects(i, v) = float(effects.actorEffects(i, v) + m);
      effects.partnerEffects(i, v) = float(effects.partnerEffects(i, v) + m);
    }
  }
}

}  // namespace

void addGroupMeans(GroupEffects& effects, const RoundRobinData& data, const RunOptions& options) {
  shiftEffects(effects, data, options, 1.0);
}

void removeGroupMeans(GroupEffects& effects, const RoundRobinData& data,
                      const RunOptions& options) {
  shiftEffects(effects, data, options, -1.0);
}

SavedSelfCells toRelationshipEffects(RoundRobinData& data, const GroupEffects& effects,
                                     const IntVector20& hasSelfData, const RunOptions& options) {
  SavedSelfCells saved{};
  const int n = options.groupSize;
  for (int v = 1; v <= options.dyadicCount; ++v) {
    const double m = data.groupMeans(v);
    for (int j = 1; j <= n; ++j) {
      for (int i = 1; i <= n; ++i) {
        float& x = data.scores(i, j, v);
        if (i == j && hasSelfData(v) == 0) {
          saved(i, v) = x;
          x = 0.0f;
          continue;
        }
        x = float(((double(x) - effects.actorEffects(i, v)) - effects.partnerEffects(j, v)) - m);
      }
    }
  }
  return saved;
}

void restoreScores(RoundRobinData& data, const GroupEffects& effects,
                   const IntVector20& hasSelfData, const SavedSelfCells& saved,
                   const RunOptions& options) {
  const int n = options.groupSize;
  for (int v = 1; v <= options.dyadicCount; ++v) {
    const double m = data.groupMeans(v);
    for (int j = 1; j <= n; ++j) {
      for (int i = 1; i <= n; ++i) {
        float& g = data.scores(i, j, v);
        if (i == j && hasSelfData(v) == 0) {
          g = saved(i, v);
          continue;
        }
        g = float(((double(g) + effects.actorEffects(i, v)) + effects.partnerEffects(j, v)) + m);
      }
    }
  }
}

}  // namespace kolvan
