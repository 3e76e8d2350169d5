/*
 * Estimates the variance and covariance components of one group for pairs of variables, by turning
 * six moment sums into six components with the inverse matrix in the size factors. One route
 * computes a single pair straight from the data. The other lays out the deviations of the whole
 * group, lets momentSums form the sums of all pairs together, then solves and stores the pairs one
 * after another. Both go through solveComponents, so the reciprocity option acts alike in each.
 */
#include "estimation/Components.h"

#include "estimation/MomentSums.h"

namespace kolvan {

namespace {

// The deviations of the whole group from its means; the cells of actor i run
// over the partners j != i, as the moment sums visit them. The padding of
// every row is set to 0.
void layGroup(const RoundRobinData& data, int n, int V, MomentLayout& layout) {
  const int cells = n * (n - 1);
  // Columns V to stride - 1, counted from 0, lie beyond the real variables. The layout may come
  // from a workspace used before, so they are cleared here rather than assumed to be zero.
  for (int v = V + 1; v <= layout.stride; ++v) {
    for (int o = 0; o < n; ++o) layout.actorRow(o)[v - 1] = layout.partnerRow(o)[v - 1] = 0.0;
    for (int cell = 0; cell < cells; ++cell)
      layout.sameCell(cell)[v - 1] = layout.crossedCell(cell)[v - 1] = 0.0;
  }
  for (int v = 1; v <= V; ++v) {
    const double mv = data.groupMeans(v);
    for (int i = 1; i <= n; ++i) {
      layout.actorRow(i - 1)[v - 1] = data.actorMeans(i, v) - mv;
      layout.partnerRow(i - 1)[v - 1] = data.partnerMeans(i, v) - mv;
    }
    int cell = 0;
    // With n = 3 the cells 0 to 5 are (1,2), (1,3), (2,1), (2,3), (3,1), (3,2). The crossed cell
    // holds the score of the opposite direction under the same index.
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

MomentVector solveComponents(const CoefficientMatrix& inverse, const MomentVector& moments,
                             bool noReciprocity) {
  MomentVector T{};
  for (int k = 1; k <= 6; ++k) {
    // The product is formed in double, but the sum is rounded to single precision after each
    // addition, so changing the order of m can change the last bits.
    for (int m = 1; m <= 6; ++m) T(k) += double(inverse(k, m)) * moments(m);
  }
  // Cleared after solving: the other five components still come from the full inverse, the sixth
  // moment included.
  if (noReciprocity) T(6) = 0.0f;
  return T;
}

PairEstimates estimatePair(const RoundRobinData& data, const GroupSizeFactors& factors,
                           bool noReciprocity, int v, int w) {
  const auto& R = data.actorMeans;
  const auto& C = data.partnerMeans;
  const auto& X = data.scores;
  const double mv = data.groupMeans(v);
  const double mw = data.groupMeans(w);
  const double n1 = factors.sizeLess1;
  const double pairs = factors.orderedPairsLess1;
  const int n = data.persons;

  // Each term is divided by its divisor before it is added to the single-precision sum.
  PairEstimates pair;
  MomentVector& S = pair.moments;
  for (int i = 1; i <= n; ++i) {
    // Moments 2 and 3 swap the roles of v and w, so they differ for two variables and coincide
    // when v equals w.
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
  pair.estimates = solveComponents(factors.componentInverse, S, noReciprocity);
  return pair;
}

void storePair(const PairEstimates& pair, int v, int w, GroupComponents& components) {
  const MomentVector& T = pair.estimates;
  components.actorActor(v, w) = T(1);
  components.partnerPartner(v, w) = T(4);
  components.actorPartner(v, w) = T(2);
  components.actorPartner(w, v) = T(3);
  components.relationship(v, w) = T(5);
  components.dyadicReciprocity(v, w) = T(6);
  // On the diagonal T(3) has just overwritten T(2) in actorPartner, so T(2) is kept separately.
  if (v == w) components.diagonalActorPartner(v) = T(2);
}

GroupComponents estimateComponents(const RoundRobinData& data, const GroupSizeFactors& factors,
                                   bool noReciprocity) {
  MomentWorkspace workspace;
  return estimateComponents(data, factors, noReciprocity, workspace);
}

GroupComponents estimateComponents(const RoundRobinData& data, const GroupSizeFactors& factors,
                                   bool noReciprocity, MomentWorkspace& workspace) {
  // The sums of all pairs at once; then, pair by pair in the loop order, the
  // components, as the single-pair loop would store them.
  MomentLayout& layout = workspace.whole;
  // Must precede layGroup, which reads the stride and writes into the rows.
  layout.reshape(data.persons, data.variables);
  layGroup(data, data.persons, data.variables, layout);
  MomentMatrices moments;
  momentSums(layout, factors.sizeLess1, factors.orderedPairsLess1, moments);
  GroupComponents components;
  for (int v = 1; v <= data.variables; ++v) {
    for (int w = 1; w <= v; ++w) {
      PairEstimates pair;
      for (int m = 1; m <= 6; ++m) pair.moments(m) = moments[m - 1](v, w);
      pair.estimates = solveComponents(factors.componentInverse, pair.moments, noReciprocity);
      storePair(pair, v, w, components);
    }
  }
  return components;
}

}  // namespace kolvan
