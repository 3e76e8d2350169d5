#include <gtest/gtest.h>

#include <cmath>

#include "../estimation/GroupFixture.h"
#include "analysis/Pooling.h"
#include "estimation/Components.h"

namespace kolvan {
namespace {

TEST(CorrelationT, OfAPooledCovariance) {
  struct Case {
    float cov, v1, v2, df;
    double t;
  };
  const Case cases[] = {
      {-0.5f, 1.0f, 1.0f, 12.0f, -2.0},   // r = -0.5: -0.5 sqrt(12 / 0.75)
      {1.0f, 1.0e-5f, 1.0f, 12.0f, 0.0},  // a variance at the threshold counts as zero
      {1.0f, 1.0f, 1.0e-5f, 12.0f, 0.0},
      {0.999995f, 1.0f, 1.0f, 12.0f, 0.0},  // r^2 reaches 0.99999
      {3.0f, 4.0f, 9.0f, 3.0f, 0.5 * std::sqrt(3.0 / 0.75)},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(correlationT(c.cov, c.v1, c.v2, c.df), c.t, 1e-6) << c.cov << " " << c.v1;
  }
}

TEST(AcrossGroupsT, FromTheSquaredStandardError) {
  // Two groups of four, estimates 1 and 3: mean 2, squares 3 + 27 = 30,
  // a = 2, b = 6 / 2 = 3: (30 / 3 - 4 * 2) / 2 = 1.
  AcrossGroupsTest test = acrossGroupsT(2.0f, 30.0f, 2.0f, 3.0f, 2.0f);
  EXPECT_FLOAT_EQ(test.t, 2.0f);
  EXPECT_FLOAT_EQ(test.squaredStandardError, 1.0f);

  // Equal estimates: no spread, t = 0.
  test = acrossGroupsT(2.0f, 3.0f * 4.0f + 3.0f * 4.0f, 2.0f, 3.0f, 2.0f);
  EXPECT_EQ(test.t, 0.0f);
  EXPECT_EQ(test.squaredStandardError, 0.0f);
}

TEST(PooledJackknifeT, ThresholdIsStrict) {
  struct Case {
    float mean, squares, c;
    double t;
  };
  const Case cases[] = {
      {2.0f, 4.0f, 3.0f, 3.0},
      {1.0f, 1.0e-5f, 1.0f, 1.0 / std::sqrt(double(1.0e-5f))},  // exactly the threshold: tested
      {1.0f, 0.99e-5f, 1.0f, 0.0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(pooledJackknifeT(c.mean, c.squares, c.c), c.t, 1e-3) << c.squares;
}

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
  EXPECT_EQ(pooled.componentMeans[kActorPartner](2, 1), 1.0f);
  EXPECT_EQ(pooled.componentMeans[kActorPartner](1, 2), 1.5f);
  EXPECT_EQ(pooled.componentMeans[kDyadicReciprocity](2, 1), 3.0f);
  EXPECT_EQ(pooled.componentSquares[kActorPartner](2, 1), 16.0f);
  EXPECT_EQ(pooled.componentSquares[kActorPartner](1, 2), 36.0f);
  EXPECT_EQ(pooled.componentMeans[kActor](1, 2), 0.0f);

  // With the jackknife the squares are left to the jackknife.
  const ProblemOptions jackknife = pooledOptions(2, 10, 1, 2);
  PooledSums jackknifed;
  poolComponents(group, factors, jackknife, jackknifed);
  EXPECT_EQ(jackknifed.componentMeans[kActor](2, 1), 0.5f);
  for (int kind = 0; kind < kComponentKinds; ++kind) {
    EXPECT_EQ(jackknifed.componentSquares[kind](2, 1), 0.0f) << kind;
  }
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
  EXPECT_EQ(testPooledComponents(options, pooled), 2);
  EXPECT_NEAR(pooled.componentSquares[kActor](1, 1), 3.0 * std::sqrt(3.0 / 7.0), 1e-5);
  EXPECT_NEAR(pooled.componentSquares[kDyadicReciprocity](1, 1), 3.0 * std::sqrt(3.0 / 7.0), 1e-5);
  EXPECT_EQ(pooled.componentSquares[kActorPartner](1, 1), 0.0f);
}

TEST(PooledComponents, OneGroupKeepsTheSums) {
  const ProblemOptions options = pooledOptions(1, 4, 0, 1);
  PooledSums pooled;
  pooled.componentMeans[kActor](1, 1) = 2.0f;
  pooled.componentSquares[kActor](1, 1) = 12.0f;
  EXPECT_EQ(testPooledComponents(options, pooled), 0);
  EXPECT_EQ(pooled.componentSquares[kActor](1, 1), 12.0f);
}

TEST(PooledComponents, JackknifePath) {
  // N = 15, G = 2: D = 13, c = sqrt(13 * 15)
  const ProblemOptions options = pooledOptions(2, 15, 1, 2);
  PooledSums pooled;
  pooled.componentMeans[kPartner](2, 1) = 0.5f;
  pooled.componentSquares[kPartner](2, 1) = 4.0f;
  pooled.componentMeans[kActorPartner](1, 2) = -1.0f;
  pooled.componentSquares[kActorPartner](1, 2) = 9.0f;
  pooled.componentSquares[kActor](1, 1) = 1.0e-6f;
  pooled.componentMeans[kActor](1, 1) = 1.0f;
  EXPECT_EQ(testPooledComponents(options, pooled), 13);
  EXPECT_NEAR(pooled.componentSquares[kPartner](2, 1), 0.5 * std::sqrt(195.0) / 2.0, 1e-5);
  EXPECT_NEAR(pooled.componentSquares[kActorPartner](1, 2), -std::sqrt(195.0) / 3.0, 1e-5);
  EXPECT_EQ(pooled.componentSquares[kActor](1, 1), 0.0f);
}

TEST(PooledComponents, SymmetricCompletionLeavesActorPartner) {
  const ProblemOptions options = pooledOptions(2, 8, 0, 3);
  PooledSums pooled;
  for (int kind = 0; kind < kComponentKinds; ++kind) {
    pooled.componentMeans[kind](3, 1) = float(kind + 1);
    pooled.componentSquares[kind](3, 2) = float(10 * (kind + 1));
  }
  completeSymmetric(options.dyadicCount, pooled);
  for (const int kind : {kActor, kPartner, kRelationship, kDyadicReciprocity}) {
    EXPECT_EQ(pooled.componentMeans[kind](1, 3), float(kind + 1)) << kind;
    EXPECT_EQ(pooled.componentSquares[kind](2, 3), float(10 * (kind + 1))) << kind;
  }
  EXPECT_EQ(pooled.componentMeans[kActorPartner](1, 3), 0.0f);
  EXPECT_EQ(pooled.componentSquares[kActorPartner](2, 3), 0.0f);
}

TEST(PooledComponents, MarksAgainstCriticalValues) {
  // df 10: one-tailed 1.812, two-tailed 2.228
  const ProblemOptions options = pooledOptions(11, 44, 0, 2);
  PooledSums pooled;
  auto& t = pooled.componentSquares;
  t[kActor](1, 1) = 1.812f;  // reaches
  t[kActor](2, 2) = -5.0f;   // one-tailed: negative never marks
  t[kPartner](1, 1) = 1.811f;
  t[kPartner](2, 2) = 2.0f;
  t[kActorPartner](1, 1) = -2.3f;  // two-tailed
  t[kActorPartner](2, 2) = 2.2f;
  t[kDyadicReciprocity](1, 1) = 0.0f;
  t[kDyadicReciprocity](2, 2) = -2.228f;
  SignificanceMarks marks;
  markPooledComponents(10, options.dyadicCount, pooled, marks);
  EXPECT_EQ(std::string(marks.actorSide.begin(), marks.actorSide.begin() + 22),
            std::string("* ") + std::string(18, ' ') + "* ");
  EXPECT_EQ(std::string(marks.partnerSide.begin(), marks.partnerSide.begin() + 22),
            std::string(" *") + std::string(18, ' ') + " *");

  // No degrees of freedom: blanks whatever the values.
  marks.actor(1) = '*';
  markPooledComponents(0, options.dyadicCount, pooled, marks);
  EXPECT_EQ(marks.actor(1), ' ');
}

TEST(StartPooledSums, ZeroWithUnitTotals) {
  const PooledSums pooled = startPooledSums(pooledOptions(2, 8, 0, 2));
  EXPECT_EQ(pooled.droppedCount, 0);
  EXPECT_EQ(pooled.componentSquares[kDyadicReciprocity](2, 1), 0.0f);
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
  const GroupComponents components = estimateComponents(data, factors, options.noReciprocity);
  PooledSums pooled;
  poolComponents(components, factors, options, pooled);
  const PairEstimates pair = estimatePair(data, factors, options.noReciprocity, 1, 1);
  EXPECT_EQ(pooled.componentMeans[kActor](1, 1), components.actorActor(1, 1));
  EXPECT_EQ(pooled.componentMeans[kActorPartner](1, 1), pair.estimates(3));
  EXPECT_NEAR(pooled.componentSquares[kRelationship](1, 1), 3.0 * 3.0 * 3.0, 1e-4);
}

}  // namespace
}  // namespace kolvan
