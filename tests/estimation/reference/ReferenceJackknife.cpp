/*
 * Leaves out each person in turn, estimates the components again from the remaining n - 1 persons
 * and sums the squared deviations from the full-group estimates. The means are held as sums during
 * this, so that a person can be taken out by subtraction. Afterwards the deviation sums go into
 * the pooled accumulators, are replaced by t values in the same matrices, and the sums become
 * means again.
 */
#include <array>

#include "ReferencePath.h"
#include "estimation/Significance.h"

namespace kolvan::reference {
namespace {

// Turns the means into sums (row, column and grand totals), or the sums back into means.
void scaleMeans(RoundRobinData& data, const RunOptions& options, const GroupSizeFactors& factors,
                bool toSums) {
  // This is n(n - 1), the number of cells without the diagonal: 19 + 1 = 20 for five persons.
  const double cells = double(factors.orderedPairsLess1) + 1.0;
  const double n1 = factors.sizeLess1;
  for (int v = 1; v <= options.dyadicCount; ++v) {
    float& m = data.groupMeans(v);
    m = toSums ? float(m * cells) : float(m / cells);
    for (int p = 1; p <= options.groupSize; ++p) {
      float& r = data.actorMeans(p, v);
      float& c = data.partnerMeans(p, v);
      r = toSums ? float(r * n1) : float(r / n1);
      c = toSums ? float(c * n1) : float(c / n1);
    }
  }
}

// Read in step with kEstimateOf, so both arrays must keep the same order. Estimate 3,
// partner-actor, is missing from them because it belongs at (w, v) and is handled apart.
constexpr std::array<int, kComponentKinds> kKinds = {kActor, kPartner, kActorPartner, kRelIntra,
                                                     kRelInter};

// Component m of the six estimates that each kind is compared with.
constexpr std::array<int, kComponentKinds> kEstimateOf = {1, 4, 2, 5, 6};

}  // namespace

// The components must already hold the full-group estimates of the same data.
void JJ(RoundRobinData& data, const RunOptions& options, const GroupSizeFactors& factors,
        GroupComponents& components, PooledAccumulators& pooled) {
  const int n = options.groupSize;
  const int V = options.dyadicCount;
  const float Q = float(double(factors.sizeLess1) * factors.sizeLess1);
  const double n2 = factors.sizeLess2;
  const double reducedCells = factors.sizeLess1TimesLess2;
  const double reducedPairs = reducedCells - 1.0;
  auto& J = components.jackknifeT;  // holds the sums J until they become t values
  const auto& X = data.scores;

  scaleMeans(data, options, factors, true);
  for (int v = 1; v <= V; ++v) {
    for (int w = 1; w <= v; ++w) {
      for (const int kind : kKinds) J[kind](v, w) = 0.0f;
      J[kActorPartner](w, v) = 0.0f;
    }
  }

  Vector20 MJ{};
  PersonMatrix RJ{};
  PersonMatrix CJ{};
  for (int k = 1; k <= n; ++k) {
    for (int v = 1; v <= V; ++v) {
      // The diagonal is not part of the totals, so row k and column k share no cell and nothing is
      // subtracted twice. For n = 5 this leaves 20 - 4 - 4 = 12 cells, which is (n - 1)(n - 2).
      MJ(v) =
          float(((double(data.groupMeans(v)) - data.actorMeans(k, v)) - data.partnerMeans(k, v)) /
                reducedCells);
      for (int c = 1; c <= n; ++c) {
        if (c == k) continue;
        // Person c loses the one score shared with k, which leaves n - 2 scores in the row and in
        // the column.
        RJ(c, v) = float((double(data.actorMeans(c, v)) - X(c, k, v)) / n2);
        CJ(c, v) = float((double(data.partnerMeans(c, v)) - X(k, c, v)) / n2);
      }
    }
    for (int v = 1; v <= V; ++v) {
      for (int w = 1; w <= v; ++w) {
        const double mv = MJ(v);
        const double mw = MJ(w);
        Vector6 S{};
        for (int c = 1; c <= n; ++c) {
          if (c == k) continue;
          // Each term is divided before it is added. Summing first and dividing once would round
          // differently.
          S(1) += (RJ(c, v) - mv) * (RJ(c, w) - mw) / n2;
          S(2) += (RJ(c, v) - mv) * (CJ(c, w) - mw) / n2;
          S(3) += (CJ(c, v) - mv) * (RJ(c, w) - mw) / n2;
          S(4) += (CJ(c, v) - mv) * (CJ(c, w) - mw) / n2;
          for (int c0 = 1; c0 <= n; ++c0) {
            if (c0 == k || c0 == c) continue;
            S(5) += (X(c0, c, v) - mv) * (X(c0, c, w) - mw) / reducedPairs;
            S(6) += (X(c0, c, v) - mv) * (X(c, c0, w) - mw) / reducedPairs;
          }
        }
        const Vector6 T =
            reference::solveComponents(factors.jackknifeInverse, S, options.noReciprocity);
        for (std::size_t x = 0; x < kKinds.size(); ++x) {
          const int kind = kKinds[x];
          const double deviation = double(components.component(kind)(v, w)) - T(kEstimateOf[x]);
          J[kind](v, w) += deviation * deviation;
        }
        // For v = w this is the element that estimate 2 has already been added to, so adding here
        // would count the diagonal twice.
        if (v != w) {
          const double deviation = double(components.actorPartner(w, v)) - T(3);
          J[kActorPartner](w, v) += deviation * deviation;
        }
      }
    }
  }

  const float m = factors.sizeLess1;
  for (int v = 1; v <= V; ++v) {
    for (int w = 1; w <= v; ++w) {
      for (const int kind : kKinds) {
        // The pooled sum must be taken first, because the next line overwrites J with its t value.
        // Q is (n - 1)^2, so 16 for five persons.
        pooled.componentSquares[kind](v, w) += double(Q) * J[kind](v, w);
        J[kind](v, w) = BAJ(components.component(kind)(v, w), J[kind](v, w), m);
      }
      // Four kinds are symmetric and are mirrored. The (w, v) element of actor-partner is a
      // covariance of its own with its own sum.
      if (v != w) {
        for (const int kind : {kActor, kPartner, kRelIntra, kRelInter}) {
          J[kind](w, v) = J[kind](v, w);
        }
        pooled.componentSquares[kActorPartner](w, v) += double(Q) * J[kActorPartner](w, v);
        J[kActorPartner](w, v) = BAJ(components.actorPartner(w, v), J[kActorPartner](w, v), m);
      }
    }
  }
  scaleMeans(data, options, factors, false);
}

}  // namespace kolvan::reference
