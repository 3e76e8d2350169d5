/*
 * Computes actor and partner effects from the marginal means of a group, sums their squares, and
 * converts effects and scores in place for display. Each in-place change has a counterpart that
 * reverses it, and the pair must run with the same effects and group means in between.
 */
#include "estimation/Effects.h"

namespace kolvan {

// With n = 4 the weights are 9/8 = 1.125, 3/8 = 0.375 and 3/2 = 1.5. The first two add up to the
// third, so a person whose two means equal the group mean gets an effect of 0. A size of 2 would
// make the divisors 0.
EffectCoefficients effectCoefficients(const GroupSizeFactors& factors) {
  const double n = factors.size;
  const double n1 = factors.sizeLess1;
  const double n2 = factors.sizeLess2;
  EffectCoefficients k;
  k.ownMean = float(n1 * n1 / (n * n2));
  k.otherMean = float(n1 / (n * n2));
  k.groupMean = float(n1 / n2);
  return k;
}

GroupEffects estimateEffects(const RoundRobinData& data, const GroupSizeFactors& factors) {
  const EffectCoefficients k = effectCoefficients(factors);
  GroupEffects effects;
  for (int v = 1; v <= data.variables; ++v) {
    const double m = data.groupMeans(v);
    for (int i = 1; i <= data.persons; ++i) {
      const double r = data.actorMeans(i, v);
      const double c = data.partnerMeans(i, v);
      // For n = 4, r = 6, c = 5 and m = 4 the actor effect is 6.75 + 1.875 - 6 = 2.625; the
      // partner effect swaps r and c and gives 1.875.
      effects.actorEffects(i, v) = float((k.ownMean * r + k.otherMean * c) - k.groupMean * m);
      effects.partnerEffects(i, v) = float((k.ownMean * c + k.otherMean * r) - k.groupMean * m);
    }
  }
  return effects;
}

EffectSquares effectSquares(const GroupEffects& effects, const RoundRobinData& data,
                            const GroupSizeFactors& factors) {
  const double n1 = factors.sizeLess1;
  EffectSquares squares;
  for (int v = 1; v <= data.variables; ++v) {
    float& sa = squares.actor(v);
    float& sp = squares.partner(v);
    for (int i = 1; i <= data.persons; ++i) {
      const double a = effects.actorEffects(i, v);
      const double b = effects.partnerEffects(i, v);
      sa += a * a / n1;
      sp += b * b / n1;
    }
  }
  return squares;
}

namespace {

void shiftEffects(GroupEffects& effects, const RoundRobinData& data, double sign) {
  for (int v = 1; v <= data.variables; ++v) {
    const double m = sign * data.groupMeans(v);
    for (int i = 1; i <= data.persons; ++i) {
      effects.actorEffects(i, v) = float(effects.actorEffects(i, v) + m);
      effects.partnerEffects(i, v) = float(effects.partnerEffects(i, v) + m);
    }
  }
}

}  // namespace

void addGroupMeans(GroupEffects& effects, const RoundRobinData& data) {
  shiftEffects(effects, data, 1.0);
}

void removeGroupMeans(GroupEffects& effects, const RoundRobinData& data) {
  shiftEffects(effects, data, -1.0);
}

SavedSelfCells toRelationshipEffects(RoundRobinData& data, const GroupEffects& effects,
                                     const IntegerVector& hasSelfData) {
  // Entries of variables with self data stay 0 and are not read back by restoreScores.
  SavedSelfCells saved{};
  const int n = data.persons;
  for (int v = 1; v <= data.variables; ++v) {
    const double m = data.groupMeans(v);
    for (int j = 1; j <= n; ++j) {
      for (int i = 1; i <= n; ++i) {
        float& x = data.scores(i, j, v);
        // Self cells of a variable with self data are transformed like the other cells.
        if (i == j && hasSelfData(v) == 0) {
          saved(i, v) = x;
          x = 0.0f;
          continue;
        }
        // The effects must be free of the group mean here. A score of 7 with effects 1 and 0.5 and
        // mean 4 becomes 1.5.
        x = float(((double(x) - effects.actorEffects(i, v)) - effects.partnerEffects(j, v)) - m);
      }
    }
  }
  return saved;
}

void restoreScores(RoundRobinData& data, const GroupEffects& effects,
                   const IntegerVector& hasSelfData, const SavedSelfCells& saved) {
  const int n = data.persons;
  for (int v = 1; v <= data.variables; ++v) {
    const double m = data.groupMeans(v);
    for (int j = 1; j <= n; ++j) {
      for (int i = 1; i <= n; ++i) {
        float& g = data.scores(i, j, v);
        if (i == j && hasSelfData(v) == 0) {
          // Self cells come back exactly, while the recomputed scores can differ in the last bit
          // through rounding to float.
          g = saved(i, v);
          continue;
        }
        g = float(((double(g) + effects.actorEffects(i, v)) + effects.partnerEffects(j, v)) + m);
      }
    }
  }
}

}  // namespace kolvan
