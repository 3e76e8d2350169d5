/*
 * Estimates the components of each pair of variables by plain loops, for the full group and again
 * with each person left out. Both paths form six moments from deviations about the means and
 * multiply them by a six-by-six matrix in solve. The jackknife takes the full-group estimates as
 * input, sums the squared deviations from them and turns the sums into t values. The order of
 * additions, divisions and roundings is part of the result, so rearranging a loop can change the
 * last bits.
 */
#include "StraightforwardEstimation.h"

#include <algorithm>
#include <cmath>

namespace kolvan::reference {

namespace {

// T_k = sum over m of W(k, m) S_m, stored after every addition.
Six solve(const SixBySix& inverse, const Six& moments, bool noReciprocity) {
  Six estimates{};
  for (int k = 0; k < 6; ++k)
    for (int m = 0; m < 6; ++m) estimates[k] += double(inverse[k][m]) * moments[m];
  // Zeroed after the product, so the sixth moment still enters the other five estimates through
  // the last column of the matrix.
  if (noReciprocity) estimates[5] = 0.0f;
  return estimates;
}

}  // namespace

// Fills the entries with w <= v and leaves the others zero. The means in g must already belong to
// its scores.
PairTable plainComponents(PlainGroup& g, const SixBySix& inverse, const SizeValues& sizes,
                          bool noReciprocity) {
  const double personDivisor = sizes.sizeLess1;
  const double cellDivisor = sizes.orderedPairsLess1;
  PairTable table(std::size_t(g.V), std::vector<Six>(std::size_t(g.V)));
  for (int v = 0; v < g.V; ++v) {
    for (int w = 0; w <= v; ++w) {
      const double mv = g.groupMeans[std::size_t(v)];
      const double mw = g.groupMeans[std::size_t(w)];
      Six S{};
      for (int i = 0; i < g.n; ++i) {
        const double av = g.actorMean(i, v) - mv, aw = g.actorMean(i, w) - mw;
        const double pv = g.partnerMean(i, v) - mv, pw = g.partnerMean(i, w) - mw;
        S[0] += av * aw / personDivisor;
        S[1] += av * pw / personDivisor;
        S[2] += pv * aw / personDivisor;
        S[3] += pv * pw / personDivisor;
        for (int j = 0; j < g.n; ++j) {
          // The diagonal holds no score of one person about another and is not counted in the
          // divisor n(n - 1) - 1.
          if (j == i) continue;
          const double xv = g.score(i, j, v) - mv;
          S[4] += xv * (g.score(i, j, w) - mw) / cellDivisor;
          // The second score is taken from the mirrored cell (j, i), which makes this the
          // reciprocity moment, while the line above pairs both variables in the same cell.
          S[5] += xv * (g.score(j, i, w) - mw) / cellDivisor;
        }
      }
      table[std::size_t(v)][std::size_t(w)] = solve(inverse, S, noReciprocity);
    }
  }
  return table;
}

// Expects means in g and gives them back as means, but works on sums in between. The group needs
// more than two persons, since n - 2 and (n - 1)(n - 2) are divisors.
PlainJackknife plainJackknife(PlainGroup& g, const PairTable& estimates,
                              const SixBySix& reducedInverse, const SizeValues& sizes,
                              bool noReciprocity) {
  const int n = g.n;
  const int V = g.V;
  // The means become row, column and grand sums while persons are left out.
  const double cells = double(sizes.orderedPairsLess1) + 1.0;
  const double n1 = sizes.sizeLess1;
  for (int v = 0; v < V; ++v) {
    // The sum is rounded to float as it is stored, and the leave-out means below start from that
    // rounded value.
    g.groupMeans[std::size_t(v)] = float(g.groupMeans[std::size_t(v)] * cells);
    for (int p = 0; p < n; ++p) {
      g.actorMean(p, v) = float(g.actorMean(p, v) * n1);
      g.partnerMean(p, v) = float(g.partnerMean(p, v) * n1);
    }
  }

  const double n2 = sizes.sizeLess2;
  const double reducedCells = sizes.sizeLess1TimesLess2;
  const double reducedPairs = reducedCells - 1.0;
  PlainJackknife result{PairTable(std::size_t(V), std::vector<Six>(std::size_t(V))),
                        PairTable(std::size_t(V), std::vector<Six>(std::size_t(V)))};
  std::vector<float> MJ(std::size_t(V), 0.0f);
  std::vector<float> RJ(std::size_t(n * V), 0.0f);
  std::vector<float> CJ(std::size_t(n * V), 0.0f);
  for (int k = 0; k < n; ++k) {
    for (int v = 0; v < V; ++v) {
      // Taking row k and column k from the grand sum leaves (n - 1)(n - 2) cells, 12 of 20 for n =
      // 5.
      MJ[std::size_t(v)] =
          float(((double(g.groupMeans[std::size_t(v)]) - g.actorMean(k, v)) - g.partnerMean(k, v)) /
                reducedCells);
      for (int c = 0; c < n; ++c) {
        if (c == k) continue;
        // Row c loses its score in column k, and column c loses its score in row k. The entries at
        // c = k are not refreshed and keep the values of an earlier k, so the loops below must
        // skip that index too.
        RJ[std::size_t(v * n + c)] = float((double(g.actorMean(c, v)) - g.score(c, k, v)) / n2);
        CJ[std::size_t(v * n + c)] = float((double(g.partnerMean(c, v)) - g.score(k, c, v)) / n2);
      }
    }
    for (int v = 0; v < V; ++v) {
      for (int w = 0; w <= v; ++w) {
        const double mv = MJ[std::size_t(v)];
        const double mw = MJ[std::size_t(w)];
        Six S{};
        for (int c = 0; c < n; ++c) {
          if (c == k) continue;
          const double rv = RJ[std::size_t(v * n + c)] - mv, rw = RJ[std::size_t(w * n + c)] - mw;
          const double cv = CJ[std::size_t(v * n + c)] - mv, cw = CJ[std::size_t(w * n + c)] - mw;
          S[0] += rv * rw / n2;
          S[1] += rv * cw / n2;
          S[2] += cv * rw / n2;
          S[3] += cv * cw / n2;
          for (int c0 = 0; c0 < n; ++c0) {
            // Both the left-out person and the diagonal are skipped, which leaves n - 2 values of
            // c0 for each c.
            if (c0 == k || c0 == c) continue;
            const double xv = g.score(c0, c, v) - mv;
            S[4] += xv * (g.score(c0, c, w) - mw) / reducedPairs;
            S[5] += xv * (g.score(c, c0, w) - mw) / reducedPairs;
          }
        }
        const Six T = solve(reducedInverse, S, noReciprocity);
        const Six& full = estimates[std::size_t(v)][std::size_t(w)];
        Six& J = result.sums[std::size_t(v)][std::size_t(w)];
        // Index 2 is missing because it counts only for two different variables and is added
        // below.
        for (const int m : {0, 1, 3, 4, 5}) {
          const double deviation = double(full[std::size_t(m)]) - T[std::size_t(m)];
          J[std::size_t(m)] += deviation * deviation;
        }
        // The partner-actor estimate: for v = w the full estimate kept is this one.
        const double partnerActor = double(full[2]) - T[2];
        if (v != w) J[2] += partnerActor * partnerActor;
      }
    }
  }

  // t = estimate / sqrt(((n - 1) / n) J), 0 when J is 0 or the standard error is at or below
  // 1e-7 of the larger of |estimate| and sqrt(total_v total_w), a variable's total being its
  // actor, partner and relationship variances with negatives counted as 0.
  const double m = sizes.sizeLess1;
  // In the five-person example the actor and partner variances are negative, so the total is the
  // relationship variance 83/30 alone.
  auto total = [&estimates](int v) {
    double sum = 0.0;
    for (const int x : {0, 3, 4}) {
      const float e = estimates[std::size_t(v)][std::size_t(v)][std::size_t(x)];
      if (e > 0.0f) sum += e;
    }
    return sum;
  };
  // With m = n - 1 the factor m / (m + 1) is (n - 1) / n. An estimate of -1/3 with J = 31/8 and m
  // = 4 has a standard error of sqrt(3.1) = 1.761 and gives t = -0.189.
  auto tOf = [m](float estimate, float J, double pairScale) {
    const double scale = std::max(pairScale, std::fabs(double(estimate)));
    const double standardError = std::sqrt(double(J) * m / (m + 1.0));
    // Written as negated comparisons so that a NaN also ends in 0. The second one catches a J that
    // is only rounding noise, which would otherwise give a huge t.
    if (!(J > 0.0f) || !(standardError > 1.0e-7 * scale)) return 0.0f;
    return float(double(estimate) * std::sqrt((m + 1.0) / (double(J) * m)));
  };
  for (int v = 0; v < V; ++v)
    for (int w = 0; w <= v; ++w)
      for (int x = 0; x < 6; ++x)
        result.t[std::size_t(v)][std::size_t(w)][std::size_t(x)] =
            tOf(estimates[std::size_t(v)][std::size_t(w)][std::size_t(x)],
                result.sums[std::size_t(v)][std::size_t(w)][std::size_t(x)],
                std::sqrt(total(v) * total(w)));

  // The division must come after the last leave-out. Its result is rounded again, so a mean can
  // differ from its starting value in the last bits.
  for (int v = 0; v < V; ++v) {
    g.groupMeans[std::size_t(v)] = float(g.groupMeans[std::size_t(v)] / cells);
    for (int p = 0; p < n; ++p) {
      g.actorMean(p, v) = float(g.actorMean(p, v) / n1);
      g.partnerMean(p, v) = float(g.partnerMean(p, v) / n1);
    }
  }
  return result;
}

}  // namespace kolvan::reference
