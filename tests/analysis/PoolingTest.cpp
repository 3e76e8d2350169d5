/*
 * Exercises the pooling of group estimates into overall variances and covariances, and the t
 * values drawn from them, with inputs small enough to work by hand. The first half feeds the t
 * formulas directly and checks the t, the standard error and the reason given when there is no t.
 * The second half follows the data: estimates become a GroupComponents, poolComponents adds them
 * to a PooledSums, and testPooledComponents or completeSymmetric works on the result. PooledSums
 * is the shared state: the pooling functions add to what it already holds, and its matrices are
 * indexed from 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../estimation/GroupFixture.h"
#include "analysis/Pooling.h"
#include "estimation/Components.h"

namespace kolvan {
namespace {

TEST(CorrelationT, OfAPooledCovariance) {
  using Gap = CorrelationGap;
  struct Case {
    float cov, v1, v2, df;
    double floor1, floor2, t;
    Gap gap;
  };
  // r = cov / sqrt(v1 v2) and t = r sqrt(df / (1 - r^2)). Last row: r = 3 / sqrt(4 * 9) = 0.5, so
  // t = 0.5 sqrt(3 / 0.75) = 1. The floor rows write double(1.0e-5f) because the float widens to a
  // slightly different double than the literal 1e-5. Only the widened value makes variance and
  // floor exactly equal, and equality counts as being at the floor.
  const Case cases[] = {
      {-0.5f, 1.0f, 1.0f, 12.0f, 1e-5, 1e-5, -2.0, Gap::None},  // r = -0.5: -0.5 sqrt(12 / 0.75)
      {1.0f, 1.0e-5f, 1.0f, 12.0f, double(1.0e-5f), 1e-5, 0.0,
       Gap::RowVarianceAtFloor},  // at its floor: zero
      {1.0f, 1.0f, 1.0e-5f, 12.0f, 1e-5, double(1.0e-5f), 0.0, Gap::ColumnVarianceAtFloor},
      {1.0f, -1.0f, 0.0f, 12.0f, 0.0, 0.0, 0.0, Gap::BothVariancesAtFloor},
      {1.0e-7f, 1.0e-7f, 1.0e-7f, 12.0f, 1e-12, 1e-12, 0.0,
       Gap::PerfectCorrelation},  // r = 1: r^2 reaches 0.99999
      {-0.5e-6f, 1.0e-6f, 1.0e-6f, 12.0f, 1e-11, 1e-11, -2.0, Gap::None},  // tiny units, same t
      {1.0f, 0.0f, 1.0f, 12.0f, 0.0, 0.0, 0.0,
       Gap::RowVarianceAtFloor},  // a floor of 0 still needs a positive variance
      {3.0f, 4.0f, 9.0f, 3.0f, 1e-5, 1e-5, 0.5 * std::sqrt(3.0 / 0.75), Gap::None},
  };
  for (const Case& c : cases) {
    const CorrelationTestValue test = correlationTest(c.cov, c.v1, c.v2, c.df, c.floor1, c.floor2);
    EXPECT_NEAR(test.t, c.t, 1e-5) << c.cov << " " << c.v1;
    EXPECT_EQ(test.gap, c.gap) << c.cov << " " << c.v1;
  }
}

TEST(AcrossGroupsT, FromTheDeviationsAboutTheWeightedMean) {
  // Groups of 4 and 7 (weights 3 and 6), estimates 1 and 4: m = (3 + 24) / 9 = 3,
  // SE^2 = (3/9 * 4 + 6/9 * 1) / 1 = 2, t = 3 / sqrt(2).
  const std::vector<WeightedEstimate> groups{{1.0, 3.0}, {4.0, 6.0}};
  // The final divisor 1 is G - 1 for two groups. The estimates lie 2 below and 1 above the mean,
  // which gives the squares 4 and 1.
  AcrossGroupsTest test = acrossGroupsT(3.0f, groups);
  EXPECT_TRUE(test.defined);
  EXPECT_DOUBLE_EQ(test.squaredStandardError, 2.0);
  EXPECT_FLOAT_EQ(test.t, float(3.0 / std::sqrt(2.0)));

  // Equal estimates: no spread, no t.
  const std::vector<WeightedEstimate> equal{{0.3, 3.0}, {0.3, 6.0}, {0.3, 11.0}};
  // The mean arrives as a float, and 0.3f is about 1e-8 away from the double 0.3 of the estimates.
  // That rounding must not count as spread: the expected gap is NoSpread, not
  // StandardErrorAtFloor.
  test = acrossGroupsT(0.3f, equal);
  EXPECT_FALSE(test.defined);
  EXPECT_EQ(test.gap, TestGap::NoSpread);
  EXPECT_EQ(test.t, 0.0f);

  // A spread of rounding noise (1e-9 of the estimates): at the floor.
  const std::vector<WeightedEstimate> noise{{1.0, 3.0}, {1.0 + 1e-9, 3.0}};
  EXPECT_EQ(acrossGroupsT(1.0f, noise).gap, TestGap::StandardErrorAtFloor);

  // One group: no test.
  EXPECT_FALSE(acrossGroupsT(1.0f, std::vector<WeightedEstimate>{{1.0, 3.0}}).defined);
}

// A large t survives: the squares-minus-squared-mean form lost every digit of it.
TEST(AcrossGroupsT, KeepsTheDigitsOfALargeT) {
  // Estimates 1000 +- 0.001 in equal groups: m = 1000, SE^2 = 0.001^2 / 1, t = 1e6.
  const std::vector<WeightedEstimate> groups{{1000.0 - 0.001, 4.0}, {1000.0 + 0.001, 4.0}};
  // The squares are near 1e6 while their spread is 1e-6, twelve orders of magnitude apart; a float
  // keeps about seven digits. A standard error of 1e-6 of the estimate must also still lie above
  // the floor, or the test would not be defined.
  const AcrossGroupsTest test = acrossGroupsT(1000.0f, groups);
  ASSERT_TRUE(test.defined);
  EXPECT_NEAR(test.t, 1.0e6, 1.0);
}

TEST(AcrossGroupsT, DoesNotDependOnTheUnit) {
  const std::vector<WeightedEstimate> groups{{0.8, 4.0}, {1.3, 7.0}, {0.5, 3.0}};
  // The 1.0 is not the weighted mean, which is (3.2 + 9.1 + 1.5) / 14 = 0.986. That does not
  // matter here, since t is only compared with itself after the mean and the estimates are scaled
  // by the same factor.
  const float t = acrossGroupsT(1.0f, groups).t;
  // Variances scale by c^2 when the scores scale by c.
  for (const double c : {1e-3, 0.1, 7.0, 1e3}) {
    std::vector<WeightedEstimate> scaled = groups;
    for (WeightedEstimate& g : scaled) g.estimate *= c * c;
    // At c = 1e-3 the estimates are near 1e-6, so a floor fixed in absolute units could swallow
    // them. The ASSERT below names the c that failed.
    const AcrossGroupsTest test = acrossGroupsT(float(1.0 * c * c), scaled);
    ASSERT_TRUE(test.defined) << c;
    EXPECT_NEAR(test.t, t, 1e-5 * std::fabs(t)) << c;
  }
}

TEST(PooledJackknifeT, GuardIsRelativeToTheEstimates) {
  struct Case {
    float mean, squares, c;
    double scale, t, standardError;
    TestGap gap;
  };
  // The standard error is sqrt(squares) / c and t is the mean over it. First row: sqrt(4) / 3 =
  // 2/3 and 2 / (2/3) = 3. Second row: 1e-9 against a scale of 1e-6 is a ratio of 1e-3, well clear
  // of the floor. At the floor t becomes 0, but the standard error is still reported.
  const Case cases[] = {
      {2.0f, 4.0f, 3.0f, 2.0, 3.0, 2.0 / 3.0, TestGap::None},
      // tiny units: tested as at any other scale
      {1.0e-6f, 1.0e-18f, 1.0f, 1.0e-6, 1.0e3, 1.0e-9, TestGap::None},
      // standard error 1e-8 of the estimate
      {1.0f, 1.0e-16f, 1.0f, 1.0, 0.0, 1.0e-8, TestGap::StandardErrorAtFloor},
      {0.0f, 0.0f, 1.0f, 0.0, 0.0, 0.0, TestGap::NoSpread},
  };
  for (const Case& c : cases) {
    const ComponentTestValue test = pooledJackknifeTest(c.mean, c.squares, c.c, c.scale);
    // The tolerances are relative, so an expected 0 leaves a tolerance of 0 and the value must be
    // exactly 0.
    EXPECT_NEAR(test.t, c.t, 1e-3 * std::fabs(c.t)) << c.squares;
    EXPECT_NEAR(test.standardError, c.standardError, 1e-6 * c.standardError) << c.squares;
    EXPECT_EQ(test.gap, c.gap) << c.squares;
  }
}

TEST(GroupJackknifeTest, StandardErrorAndWhyATIsMissing) {
  // n = 5: SE = sqrt(J 4 / 5).
  struct Case {
    float t, estimate, squares;
    double standardError;
    TestGap gap;
  };
  // J is the third column: sqrt(0.2 * 4 / 5) = 0.4, and 1 / 0.4 gives the 2.5 of the first row.
  // The second row shows that a t of 0 alone is no gap; the standard error decides.
  const Case cases[] = {
      {2.5f, 1.0f, 0.2f, 0.4, TestGap::None},
      {0.0f, 0.0f, 0.2f, 0.4, TestGap::None},  // an estimate of 0 is tested like any other
      {0.0f, 1.0f, 1.0e-20f, 8.94427191e-11, TestGap::StandardErrorAtFloor},
      {0.0f, 1.0f, 0.0f, 0.0, TestGap::NoSpread},
  };
  for (const Case& c : cases) {
    const ComponentTestValue test = groupJackknifeTest(c.t, c.estimate, c.squares, 4.0f);
    // Compared exactly, because t is handed in and has to come back unchanged.
    EXPECT_EQ(test.t, c.t);
    EXPECT_NEAR(test.standardError, c.standardError, 1e-7 * c.standardError) << c.squares;
    EXPECT_EQ(test.gap, c.gap) << c.squares;
  }
}

// Each count is set both as an integer and as a float; sizeFactors reads the float copies, so the
// two must agree. Only a jackknife argument of 1 switches the jackknife on.
ProblemOptions pooledOptions(int groups, int subjects, int jackknife, int variables) {
  ProblemOptions options;
  options.dyadicCount = variables;
  options.groupCount = groups;
  options.groupCountReal = float(groups);
  options.subjectTotal = subjects;
  options.subjectTotalReal = float(subjects);
  options.jackknife = jackknife == 1;
  return options;
}

// W = (N - G) / (n - 1), so dividing an estimate by W weights it by its share of the degrees of
// freedom. With N = 10, G = 2 and n = 5, W = 8 / 4 = 2. n has to be at least 2, since n - 1 is the
// divisor.
GroupSizeFactors sizeFactors(int n, const ProblemOptions& options) {
  GroupSizeFactors f;
  f.size = float(n);
  f.sizeLess1 = float(n - 1);
  f.dfWeight = float((options.subjectTotalReal - options.groupCountReal) / f.sizeLess1);
  return f;
}

// A group's components of the pair (v, w), stored as the estimation stores them.
GroupComponents components(int v, int w, float t1, float t2, float t3, float t4, float t5,
                           float t6) {
  // The six values go in the order actor, actor-partner, partner-actor, partner, relationship,
  // dyadic reciprocity. The estimates count from 1 and the array from 0, hence m - 1.
  PairEstimates pair;
  const float t[] = {t1, t2, t3, t4, t5, t6};
  for (int m = 1; m <= 6; ++m) pair.estimates(m) = t[m - 1];
  GroupComponents group;
  storePair(pair, v, w, group);
  return group;
}

TEST(PoolComponents, DiagonalAddsThePartnerActorMeanAndSquaresTheActorPartner) {
  const ProblemOptions options = pooledOptions(1, 4, 0, 1);
  const GroupSizeFactors factors = sizeFactors(4, options);  // W = 1, d = 3
  // partner-actor 2.5 is stored last on the diagonal
  const GroupComponents group = components(1, 1, 1.0f, 2.0f, 2.5f, 3.0f, 4.0f, 5.0f);
  // Means gain estimate / W and squares gain d times the squared estimate, so partner 3 gives 3
  // and 3 * 9 = 27. The two actor-partner inputs differ, which shows where each goes: the mean
  // takes 2.5, the square takes 2 (3 * 4 = 12).
  PooledSums pooled;
  poolComponents(group, factors, options, pooled);
  EXPECT_EQ(pooled.componentMeans[kActor](1, 1), 1.0f);
  EXPECT_EQ(pooled.componentMeans[kPartner](1, 1), 3.0f);
  EXPECT_EQ(pooled.componentMeans[kActorPartner](1, 1), 2.5f);
  EXPECT_EQ(pooled.componentMeans[kRelationship](1, 1), 4.0f);
  EXPECT_EQ(pooled.componentMeans[kDyadicReciprocity](1, 1), 5.0f);
  EXPECT_EQ(pooled.componentSquares[kActor](1, 1), 3.0f);
  EXPECT_EQ(pooled.componentSquares[kPartner](1, 1), 27.0f);
  EXPECT_EQ(pooled.componentSquares[kActorPartner](1, 1), 12.0f);
  EXPECT_EQ(pooled.componentSquares[kRelationship](1, 1), 48.0f);
  EXPECT_EQ(pooled.componentSquares[kDyadicReciprocity](1, 1), 75.0f);
}

TEST(PoolComponents, OffDiagonalFillsBothActorPartnerCells) {
  const ProblemOptions options = pooledOptions(2, 10, 0, 2);  // D = 8
  const GroupSizeFactors factors = sizeFactors(5, options);   // W = 2, d = 4
  const GroupComponents group = components(2, 1, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f);
  PooledSums pooled;
  poolComponents(group, factors, options, pooled);
  // Estimates 2 and 3 belong to separate cells: 2 / 2 = 1 below the diagonal and 3 / 2 = 1.5 above
  // it. Their squares are 4 * 4 = 16 and 4 * 9 = 36.
  EXPECT_EQ(pooled.componentMeans[kActorPartner](2, 1), 1.0f);
  EXPECT_EQ(pooled.componentMeans[kActorPartner](1, 2), 1.5f);
  EXPECT_EQ(pooled.componentMeans[kDyadicReciprocity](2, 1), 3.0f);
  EXPECT_EQ(pooled.componentSquares[kActorPartner](2, 1), 16.0f);
  EXPECT_EQ(pooled.componentSquares[kActorPartner](1, 2), 36.0f);
  // Symmetric kinds are pooled in the lower triangle only; completeSymmetric fills the upper one
  // later.
  EXPECT_EQ(pooled.componentMeans[kActor](1, 2), 0.0f);

  // With the jackknife the squares are left to the jackknife.
  const ProblemOptions jackknife = pooledOptions(2, 10, 1, 2);
  PooledSums jackknifed;
  poolComponents(group, factors, jackknife, jackknifed);
  EXPECT_EQ(jackknifed.componentMeans[kActor](2, 1), 0.5f);
  for (int kind = 0; kind < kComponentKinds; ++kind) {
    EXPECT_EQ(jackknifed.componentSquares[kind](2, 1), 0.0f) << kind;
  }
  // Actor-partner has a second cell per pair, which the loop over (2, 1) does not reach.
  EXPECT_EQ(jackknifed.componentSquares[kActorPartner](1, 2), 0.0f);
}

TEST(PooledComponents, EqualGroupsWithoutJackknife) {
  // Three groups of four (W = 3, d = 3), actor variances 1, 2, 6:
  // mean 3, t = 3 / sqrt((4 + 1 + 9) / (3 * 2)) = 3 sqrt(3/7).
  const ProblemOptions options = pooledOptions(3, 12, 0, 1);
  const GroupSizeFactors factors = sizeFactors(4, options);
  PooledSums pooled = startPooledSums(options);
  for (const float e : {1.0f, 2.0f, 6.0f})
    poolComponents(components(1, 1, e, 0, 0, e, e, e), factors, options, pooled);
  EXPECT_FLOAT_EQ(pooled.componentMeans[kActor](1, 1), 3.0f);
  const ComponentTests tests = testPooledComponents(options, pooled);
  EXPECT_EQ(tests.df, 2);
  EXPECT_NEAR(tests.t(kActor, 1, 1), 3.0 * std::sqrt(3.0 / 7.0), 1e-5);
  // The deviations -2, -1 and 3 give 14 / 6 = 7/3. A tolerance of 1e-12 is finer than a float can
  // hold, so the standard error has to be carried in double.
  EXPECT_NEAR(tests.of(kActor, 1, 1).standardError, std::sqrt(7.0 / 3.0), 1e-12);
  EXPECT_NEAR(tests.t(kDyadicReciprocity, 1, 1), 3.0 * std::sqrt(3.0 / 7.0), 1e-5);
  // Every group's actor-partner estimate is 0: no spread, no t.
  EXPECT_EQ(tests.t(kActorPartner, 1, 1), 0.0f);
  EXPECT_EQ(tests.of(kActorPartner, 1, 1).gap, TestGap::NoSpread);
}

TEST(PooledComponents, OneGroupHasNoTests) {
  const ProblemOptions options = pooledOptions(1, 4, 0, 1);
  PooledSums pooled;
  pooled.componentMeans[kActor](1, 1) = 2.0f;
  pooled.componentSquares[kActor](1, 1) = 12.0f;
  // Without the jackknife df = G - 1, which is 0 here, whatever the sums hold.
  EXPECT_EQ(testPooledComponents(options, pooled).df, 0);
}

TEST(PooledComponents, JackknifePath) {
  // N = 15, G = 2: D = 13, c = sqrt(13 * 15)
  const ProblemOptions options = pooledOptions(2, 15, 1, 2);
  PooledSums pooled;
  pooled.componentMeans[kPartner](2, 1) = 0.5f;
  pooled.componentSquares[kPartner](2, 1) = 4.0f;
  pooled.componentMeans[kActorPartner](1, 2) = -1.0f;
  pooled.componentSquares[kActorPartner](1, 2) = 9.0f;
  pooled.componentSquares[kActor](1, 1) = 1.0e-18f;  // SE 1e-9 / sqrt(195) of the estimate
  pooled.componentMeans[kActor](1, 1) = 1.0f;
  const ComponentTests tests = testPooledComponents(options, pooled);
  EXPECT_EQ(tests.df, 13);
  // With the jackknife df = N - G = 13, and t = mean * c / sqrt(squares), here 0.5 * 13.964 / 2 =
  // 3.49.
  EXPECT_NEAR(tests.t(kPartner, 2, 1), 0.5 * std::sqrt(195.0) / 2.0, 1e-5);
  // Nothing was pooled into (1, 2) and completeSymmetric was not called, so the mirroring is done
  // by testPooledComponents itself.
  EXPECT_EQ(tests.t(kPartner, 1, 2), tests.t(kPartner, 2, 1));  // mirrored
  EXPECT_NEAR(tests.t(kActorPartner, 1, 2), -std::sqrt(195.0) / 3.0, 1e-5);
  EXPECT_EQ(tests.t(kActorPartner, 2, 1), 0.0f);  // not mirrored: a separate pair
  EXPECT_EQ(tests.t(kActor, 1, 1), 0.0f);
  EXPECT_EQ(tests.of(kActor, 1, 1).gap, TestGap::StandardErrorAtFloor);
  EXPECT_EQ(pooled.componentSquares[kPartner](2, 1), 4.0f);  // the sums stay sums
}

TEST(PooledComponents, SymmetricCompletionLeavesActorPartner) {
  ProblemOptions options = pooledOptions(2, 8, 0, 3);
  options.personalityCount = 2;
  PooledSums pooled;
  // Each kind gets its own value, so a copy into the wrong kind would show. The means use cell (3,
  // 1) and the squares (3, 2), the latter to prove they stay put.
  for (int kind = 0; kind < kComponentKinds; ++kind) {
    pooled.componentMeans[kind](3, 1) = float(kind + 1);
    pooled.componentSquares[kind](3, 2) = float(10 * (kind + 1));
  }
  pooled.personalityCov(2, 1) = 7.0f;
  pooled.selfCov(3, 2) = 8.0f;
  completeSymmetric(options, pooled);
  for (const int kind : {kActor, kPartner, kRelationship, kDyadicReciprocity})
    EXPECT_EQ(pooled.componentMeans[kind](1, 3), float(kind + 1)) << kind;
  EXPECT_EQ(pooled.componentMeans[kActorPartner](1, 3), 0.0f);
  EXPECT_EQ(pooled.componentSquares[kActor](2, 3), 0.0f);  // sums of squares are left alone
  EXPECT_EQ(pooled.personalityCov(1, 2), 7.0f);
  EXPECT_EQ(pooled.selfCov(2, 3), 8.0f);
}

TEST(StartPooledSums, ZeroWithUnitTotals) {
  const PooledSums pooled = startPooledSums(pooledOptions(2, 8, 0, 2));
  EXPECT_EQ(pooled.droppedCount, 0);
  EXPECT_EQ(pooled.componentSquares[kDyadicReciprocity](2, 1), 0.0f);
  // The totals start at 1, unlike the sums, which start at 0.
  EXPECT_EQ(pooled.totals(1), 1.0f);
  EXPECT_EQ(pooled.totals(2), 1.0f);
}

TEST(PoolJackknifeSums, AddsTheSquaredGroupSizeLessOneTimesJ) {
  // Q = (n - 1)^2 = 16 for five persons; both actor-partner cells of a pair.
  const ProblemOptions options = pooledOptions(1, 5, 1, 2);
  const GroupSizeFactors factors = sizeFactors(5, options);
  JackknifeSums sums{};
  sums[kActor](2, 1) = 0.5f;
  sums[kActorPartner](2, 1) = 2.0f;
  sums[kActorPartner](1, 2) = 3.0f;
  sums[kActor](1, 2) = 7.0f;  // upper triangle of a symmetric kind: not a sum
  PooledSums pooled;
  pooled.componentSquares[kActor](2, 1) = 1.0f;
  // Adds to what is there: 1 + 16 * 0.5 = 9 for actor, then 16 * 2 = 32 and 16 * 3 = 48 for the
  // two actor-partner cells.
  poolJackknifeSums(sums, factors, 2, pooled);
  EXPECT_EQ(pooled.componentSquares[kActor](2, 1), 9.0f);
  EXPECT_EQ(pooled.componentSquares[kActorPartner](2, 1), 32.0f);
  EXPECT_EQ(pooled.componentSquares[kActorPartner](1, 2), 48.0f);
  EXPECT_EQ(pooled.componentSquares[kActor](1, 2), 0.0f);
}

TEST(PoolEffectSquares, AddsTheGroupSumsTimesSizeLessOne) {
  // The four-person example: squared effects 43/32 and 131/32, divided by n - 1 = 3.
  const GroupSizeFactors factors = sizeFactors(4, pooledOptions(1, 4, 0, 1));
  EffectSquares squares;
  // 43/96 is 43/32 already divided by 3; pooling multiplies by n - 1 = 3 again. Neither quotient
  // fits a float exactly, hence the tolerance below.
  squares.actor(1) = float(43.0 / 96);
  squares.partner(1) = float(131.0 / 96);
  PooledSums pooled;
  pooled.actorEffectSquares(1) = 1.0f;
  pooled.partnerEffectSquares(1) = 2.0f;
  poolEffectSquares(squares, factors, 1, pooled);
  EXPECT_NEAR(pooled.actorEffectSquares(1), 1.0 + 43.0 / 32, 2e-6);
  EXPECT_NEAR(pooled.partnerEffectSquares(1), 2.0 + 131.0 / 32, 2e-6);
}

TEST(PoolComponents, SingleGroupPoolsWithUnitWeight) {
  // One group: D = n - 1, so W = 1 and the pooled means are the estimates.
  const ProblemOptions options = testing::groupOptions(4, 1, 0, 0);
  RoundRobinData data;
  testing::setVariable(data, 1, testing::kFourPersons);
  const GroupSizeFactors factors = testing::groupFactors(options);
  // Runs real estimates through the pooling instead of hand-made ones. The local name hides the
  // components helper for the rest of this test.
  const GroupComponents components = estimateComponents(data, factors, options.noReciprocity);
  PooledSums pooled;
  poolComponents(components, factors, options, pooled);
  const PairEstimates pair = estimatePair(data, factors, options.noReciprocity, 1, 1);
  // Exact equality holds because dividing by W = 1 changes no digit.
  EXPECT_EQ(pooled.componentMeans[kActor](1, 1), components.actorActor(1, 1));
  EXPECT_EQ(pooled.componentMeans[kActorPartner](1, 1), pair.estimates(3));
  // The relationship variance of the four persons is 3, so the square adds (n - 1) * 3^2 = 27.
  EXPECT_NEAR(pooled.componentSquares[kRelationship](1, 1), 3.0 * 3.0 * 3.0, 1e-4);
}

}  // namespace
}  // namespace kolvan
