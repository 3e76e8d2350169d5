/*
 * Adds up the groups' estimates one group at a time and, after the last group, turns the sums into
 * t tests of the components. The pool functions fill a PooledSums begun by startPooledSums;
 * testPooledComponents then takes its standard errors either from the spread between groups or
 * from pooled jackknife sums, as options.jackknife says. Symmetric kinds are summed and tested in
 * the lower triangle only and mirrored at the end, while actor-partner keeps both halves because
 * (j, k) and (k, j) are different quantities. The correlation test and variance floors here serve
 * the self and personality tables.
 */
#include "analysis/Pooling.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "numeric/Significance.h"

namespace kolvan {

// Totals begin at 1 rather than 0, and only for the dyadic variables in use; indices run from 1.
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

// Weighting by n - 1 matches the later division by N - G, the sum of n - 1 over the groups. Groups
// of 5 and 9 with squares 2 and 3 add 8 and 24, and 32 / 12 gives a variance of about 2.67.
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
  // The whole set of estimates is kept for each group, because testPooledComponents goes back to
  // them: for the spread between groups, or for the scale of the jackknife floor.
  pooled.groups.push_back({static_cast<int>(factors.size), components});
  for (int j = 1; j <= options.dyadicCount; ++j) {
    for (int k = 1; k <= j; ++k) {
      const double actor = c.actorActor(j, k);
      const double partner = c.partnerPartner(j, k);
      const double relationship = c.relationship(j, k);
      const double reciprocity = c.dyadicReciprocity(j, k);
      means[kActor](j, k) += actor / W;
      means[kPartner](j, k) += partner / W;
      means[kActorPartner](j, k) += c.actorPartner(j, k) / W;
      // With the jackknife the same componentSquares are filled by poolJackknifeSums instead;
      // adding these squares too would mix two different sums.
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
      // The upper half of actor-partner is added separately; without the j != k guard the diagonal
      // would be counted twice.
      if (j != k) means[kActorPartner](k, j) += c.actorPartner(k, j) / W;
      means[kRelationship](j, k) += relationship / W;
      means[kDyadicReciprocity](j, k) += reciprocity / W;
    }
  }
}

void poolJackknifeSums(const JackknifeSums& sums, const GroupSizeFactors& factors, int count,
                       PooledSums& pooled) {
  // The jackknife sums are weighted by (n - 1) squared, so a group of 6 counts 25 times its sum.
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

const char* testGapReason(TestGap gap) {
  switch (gap) {
    case TestGap::NoSpread: return "the estimates the standard error comes from do not vary";
    case TestGap::StandardErrorAtFloor:
      return "standard error at or below 1.0e-7 of the scale of the estimates";
    default: return "";
  }
}

// Divides shownMean, not the mean recomputed here, by a standard error from the weighted spread of
// the groups. Estimates 1.0 and 2.5 with weights 4 and 8 have mean 2, deviations 4/12 * 1 + 8/12 *
// 0.25 = 0.5 and, over G - 1 = 1, a standard error of 0.707; a shown mean of 2 gives t = 2.83.
// With fewer than two groups there is no spread to measure and the default result is returned.
AcrossGroupsTest acrossGroupsT(float shownMean, std::span<const WeightedEstimate> groups) {
  AcrossGroupsTest test;
  const std::size_t G = groups.size();
  if (G < 2) return test;
  // Two passes: the weighted mean, then the deviations about it. The weights are the groups'
  // n - 1; the sum of d e is exact for single-precision estimates, so equal estimates leave
  // deviations of exactly 0.
  double D = 0.0, weighted = 0.0, largest = 0.0;
  for (const WeightedEstimate& g : groups) {
    D += g.weight;
    weighted += g.weight * g.estimate;
    largest = std::max(largest, std::fabs(g.estimate));
  }
  if (!(D > 0.0)) return test;
  const double mean = weighted / D;
  double deviations = 0.0;
  for (const WeightedEstimate& g : groups)
    deviations += g.weight / D * (g.estimate - mean) * (g.estimate - mean);
  test.squaredStandardError = deviations / double(G - 1);
  const double standardError = std::sqrt(test.squaredStandardError);
  // The negated comparison also catches a NaN standard error, which ends up as NoSpread. The
  // squared standard error is already stored, so it survives even when no t is given.
  if (!(standardError > kRelativeStandardErrorFloor * largest)) {
    test.gap = standardError > 0.0 ? TestGap::StandardErrorAtFloor : TestGap::NoSpread;
    return test;
  }
  test.t = float(double(shownMean) / standardError);
  test.defined = true;
  test.gap = TestGap::None;
  return test;
}

// The t is mean * c / sqrt(squares), that is, the mean over the standard error, rounded to float
// after the first product. With mean 0.5, squares 4 and c = 20 the standard error is 0.1 and t is
// 5. When a gap is set, t is left untouched.
ComponentTestValue pooledJackknifeTest(float mean, float squares, float c, double scale) {
  ComponentTestValue test;
  test.standardError = std::sqrt(double(squares)) / double(c);
  if (!(squares > 0.0f)) {
    test.gap = TestGap::NoSpread;
  } else if (!(test.standardError > kRelativeStandardErrorFloor * scale)) {
    test.gap = TestGap::StandardErrorAtFloor;
  } else {
    const float scaled = float(double(mean) * c);
    test.t = float(double(scaled) / std::sqrt(double(squares)));
  }
  return test;
}

// The t was computed during estimation and is passed through; only the standard error is worked
// out here, with the factor (n - 1) / n. For n = 5 and squares 0.2 it is sqrt(0.2 * 4 / 5) = 0.4.
ComponentTestValue groupJackknifeTest(float t, float estimate, float squares, float sizeLess1) {
  ComponentTestValue test;
  test.t = t;
  const double m = sizeLess1;
  test.standardError = std::sqrt(double(squares) * m / (m + 1.0));
  // The estimation leaves 0 where the standard error was 0 or at its floor; a t of 0 with an
  // estimate of 0 and a spread is a test like any other.
  if (!(squares > 0.0f))
    test.gap = TestGap::NoSpread;
  else if (t == 0.0f && estimate != 0.0f)
    test.gap = TestGap::StandardErrorAtFloor;
  return test;
}

const char* correlationGapReason(CorrelationGap gap) {
  switch (gap) {
    case CorrelationGap::RowVarianceAtFloor:
      return "variance of the row at or below 1.0e-5 of the largest variance of its kind";
    case CorrelationGap::ColumnVarianceAtFloor:
      return "variance of the column at or below 1.0e-5 of the largest variance of its kind";
    case CorrelationGap::BothVariancesAtFloor:
      return "variances of the row and the column at or below 1.0e-5 of the largest variance "
             "of their kinds";
    case CorrelationGap::PerfectCorrelation: return "correlation of +-1 (r squared >= 0.99999)";
    default: return "";
  }
}

// Computes t = r * sqrt(df / (1 - r squared)). A covariance of 3 with variances 4 and 9 gives r =
// 0.5, and with df = 27 t is 0.5 * sqrt(27 / 0.75) = 3. A variance that is NaN fails the
// comparisons and counts as absent, like one at its floor.
CorrelationTestValue correlationTest(float covariance, float variance1, float variance2, float df,
                                     double floor1, double floor2) {
  const bool rowAbsent = !(variance1 > floor1) || !(variance1 > 0.0f);
  const bool columnAbsent = !(variance2 > floor2) || !(variance2 > 0.0f);
  if (rowAbsent || columnAbsent)
    return {0.0f, rowAbsent && columnAbsent ? CorrelationGap::BothVariancesAtFloor
                                            : (rowAbsent ? CorrelationGap::RowVarianceAtFloor
                                                         : CorrelationGap::ColumnVarianceAtFloor)};
  const float r = float(double(covariance) / std::sqrt(double(variance1) * variance2));
  const double r2 = double(r) * r;
  // This must come before the division: at r = +-1 the term 1 - r squared is 0, and a covariance
  // too large for its variances would make it negative.
  if (r2 >= double(0.99999f)) return {0.0f, CorrelationGap::PerfectCorrelation};
  return {float(r * std::sqrt(double(df) / (1.0 - r2))), CorrelationGap::None};
}

// Starting from 0 keeps the floor from going negative when no variance is positive. At the 1.0e-5
// quoted in correlationGapReason, a largest variance of 4 puts the floor at 0.00004.
double varianceFloorOf(const VariableVector& variances, int count) {
  double largest = 0.0;
  for (int i = 1; i <= count; ++i) largest = std::max(largest, double(variances(i)));
  return kRelativeVarianceFloor * largest;
}

// Reads the diagonal alone, so it gives the same floor before and after the matrix is mirrored.
double varianceFloorOf(const VariableMatrix& covariances, int count) {
  double largest = 0.0;
  for (int i = 1; i <= count; ++i) largest = std::max(largest, double(covariances(i, i)));
  return kRelativeVarianceFloor * largest;
}

namespace {

constexpr int kTestOrder[] = {kActor, kPartner, kActorPartner, kRelationship, kDyadicReciprocity};

// The estimate of (kind, j, k) in every group, weighted by n - 1.
std::vector<WeightedEstimate> groupEstimates(const PooledSums& pooled, int kind, int j, int k) {
  std::vector<WeightedEstimate> estimates;
  estimates.reserve(pooled.groups.size());
  for (const PooledGroup& g : pooled.groups)
    estimates.push_back({g.components.component(kind)(j, k), double(g.size) - 1.0});
  return estimates;
}

// The largest magnitude of the estimate and of the groups' estimates of (kind, j, k).
double estimateScale(const PooledSums& pooled, float mean, int kind, int j, int k) {
  double scale = std::fabs(double(mean));
  for (const PooledGroup& g : pooled.groups)
    scale = std::max(scale, std::fabs(double(g.components.component(kind)(j, k))));
  return scale;
}

}  // namespace

ComponentTests testPooledComponents(const ProblemOptions& options, const PooledSums& pooled) {
  ComponentTests tests;
  const int v = options.dyadicCount;
  const float G = options.groupCountReal;
  const float N = options.subjectTotalReal;
  const float D = float(double(N) - G);
  const auto& means = pooled.componentMeans;
  const auto& squares = pooled.componentSquares;

  std::function<ComponentTestValue(int, int, int)> test;
  if (!options.jackknife) {
    tests.df = options.groupCount - 1;
    // A single group has no spread between groups, so the tests stay at their defaults with df 0.
    if (tests.df == 0) return tests;
    test = [&](int kind, int j, int k) {
      const AcrossGroupsTest across =
          acrossGroupsT(means[kind](j, k), groupEstimates(pooled, kind, j, k));
      return ComponentTestValue{across.t, std::sqrt(across.squaredStandardError), across.gap};
    };
  } else {
    tests.df = static_cast<int>(D);
    const float c = float(std::sqrt(double(D) * N));
    // c is captured by value because it lives only in this branch, while test is called after the
    // branch has ended.
    test = [&, c](int kind, int j, int k) {
      return pooledJackknifeTest(means[kind](j, k), squares[kind](j, k), c,
                                 estimateScale(pooled, means[kind](j, k), kind, j, k));
    };
  }
  for (int j = 1; j <= v; ++j) {
    for (int k = 1; k <= j; ++k) {
      for (const int kind : kTestOrder) tests.values[kind](j, k) = test(kind, j, k);
      if (j != k) tests.values[kActorPartner](k, j) = test(kActorPartner, k, j);
    }
  }
  // Actor-partner is left out on purpose: mirroring would overwrite the upper half just tested on
  // its own.
  for (const int kind : {kActor, kPartner, kRelationship, kDyadicReciprocity})
    mirrorLowerTriangle(tests.values[kind], v);
  return tests;
}

ComponentTests groupJackknifeTests(const GroupComponents& components, const JackknifeSums& sums,
                                   const GroupSizeFactors& factors, int count) {
  ComponentTests tests;
  tests.df = factors.jackknifeDf;
  // The df is kept in the result even when it is 0 or below, but no test is filled in.
  if (tests.df <= 0) return tests;
  const float m = factors.sizeLess1;
  const auto test = [&](int kind, int j, int k) {
    return groupJackknifeTest(components.jackknifeT[static_cast<std::size_t>(kind)](j, k),
                              components.component(kind)(j, k),
                              sums[static_cast<std::size_t>(kind)](j, k), m);
  };
  for (int j = 1; j <= count; ++j) {
    for (int k = 1; k <= j; ++k) {
      for (const int kind : kTestOrder) tests.values[kind](j, k) = test(kind, j, k);
      if (j != k) tests.values[kActorPartner](k, j) = test(kActorPartner, k, j);
    }
  }
  for (const int kind : {kActor, kPartner, kRelationship, kDyadicReciprocity})
    mirrorLowerTriangle(tests.values[kind], count);
  return tests;
}

// Belongs after the last group: the pool functions add to the lower triangle alone, so a group
// added later would leave the mirrored upper half out of date. The componentSquares are not
// mirrored, and testPooledComponents reads them only where they were summed.
void completeSymmetric(const ProblemOptions& options, PooledSums& pooled) {
  for (const int kind : {kActor, kPartner, kRelationship, kDyadicReciprocity})
    mirrorLowerTriangle(pooled.componentMeans[kind], options.dyadicCount);
  mirrorLowerTriangle(pooled.personalityCov, options.personalityCount);
  mirrorLowerTriangle(pooled.selfCov, options.dyadicCount);
}

}  // namespace kolvan
