#include "estimation/Components.h"

#include "analysis/Pooling.h"
#include "estimation/MomentSums.h"

namespace kolvan {

namespace {

// The deviations of the whole group from its means; the cells of actor i run
// over the partners j != i, as the moment sums visit them.
void layGroup(const RoundRobinData& data, int n, int V, MomentLayout& layout) {
  for (int v = 1; v <= V; ++v) {
    const double mv = data.groupMeans(v);
    for (int i = 1; i <= n; ++i) {
      layout.actorRow(i - 1)[v - 1] = data.actorMeans(i, v) - mv;
      layout.partnerRow(i - 1)[v - 1] = data.partnerMeans(i, v) - mv;
    }
    int cell = 0;
    for (int i = 1; i <= n; ++i) {
      for (int j = 1; j <= n; ++j) {
        if (j == i) continue;
        layout.sameCell(cell)[v - 1] = data.scores(i, j, v) - mv;
        layout.crossedCell(cell)[v - 1] = data.scores(j, i, v) - mv;
        ++cell;
      }
    }
  }
}

}  // namespace

Vector6 solveComponents(const Matrix6& inverse, const Vector6& S, int noReciprocity) {
  Vector6 T{};
  for (int k = 1; k <= 6; ++k) {
    for (int m = 1; m <= 6; ++m) T(k) += double(inverse(k, m)) * S(m);
  }
  if (noReciprocity == 1) T(6) = 0.0f;
  return T;
}

PairEstimates estimatePair(const RoundRobinData& data, const RunOptions& options,
                           const GroupSizeFactors& factors, int v, int w) {
  const auto& R = data.actorMeans;
  const auto& C = data.partnerMeans;
  const auto& X = data.scores;
  const double mv = data.groupMeans(v);
  const double mw = data.groupMeans(w);
  const double n1 = factors.sizeLess1;
  const double pairs = factors.orderedPairsLess1;
  const int n = options.groupSize;

  // Each term is divided by its divisor before it is added to the single-precision sum.
  PairEstimates pair;
  Vector6& S = pair.S;
  for (int i = 1; i <= n; ++i) {
    S(1) += (R(i, w) - mw) * (R(i, v) - mv) / n1;
    S(2) += (R(i, v) - mv) * (C(i, w) - mw) / n1;
    S(3) += (C(i, v) - mv) * (R(i, w) - mw) / n1;
    S(4) += (C(i, w) - mw) * (C(i, v) - mv) / n1;
    for (int j = 1; j <= n; ++j) {
      if (j == i) continue;
      S(5) += (X(i, j, v) - mv) * (X(i, j, w) - mw) / pairs;
      S(6) += (X(i, j, v) - mv) * (X(j, i, w) - mw) / pairs;
    }
  }
  pair.T = solveComponents(factors.componentInverse, S, options.noReciprocity);
  return pair;
}

void storePair(const PairEstimates& pair, int v, int w, GroupComponents& components) {
  components.actorActor(v, w) = pair.T(1);
  components.partnerPartner(v, w) = pair.T(4);
  components.actorPartner(v, w) = pair.T(2);
  components.actorPartner(w, v) = pair.T(3);
  components.relIntra(v, w) = pair.T(5);
  components.relInter(v, w) = pair.T(6);
}

void estimateComponents(const RoundRobinData& data, const RunOptions& options,
                        const GroupSizeFactors& factors, GroupComponents& components,
                        PooledAccumulators& pooled) {
  // The sums of all pairs at once; then, pair by pair in the loop order, the
  // components, stored and pooled as the single-pair loop would.
  MomentLayout layout(options.groupSize, options.dyadicCount);
  layGroup(data, options.groupSize, options.dyadicCount, layout);
  MomentMatrices moments;
  momentSums(layout, factors.sizeLess1, factors.orderedPairsLess1, moments);
  for (int v = 1; v <= options.dyadicCount; ++v) {
    for (int w = 1; w <= v; ++w) {
      PairEstimates pair;
      for (int m = 1; m <= 6; ++m) pair.S(m) = moments[m - 1](v, w);
      pair.T = solveComponents(factors.componentInverse, pair.S, options.noReciprocity);
      storePair(pair, v, w, components);
      accumulatePair(pair, v, w, components, options, factors, pooled);
    }
  }
}

}  // namespace kolvan
