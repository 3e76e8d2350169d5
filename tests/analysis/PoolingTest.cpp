#include <gtest/gtest.h>

#include <cmath>

#include "analysis/Pooling.h"

namespace kolvan {
namespace {

TEST(TTEST, CorrelationT) {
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
    EXPECT_NEAR(TTEST(c.cov, c.v1, c.v2, c.df), c.t, 1e-6) << c.cov << " " << c.v1;
  }
}

TEST(GDP, ReplacesTheSquaresByTheSquaredStandardError) {
  // Two groups of four, estimates 1 and 3: mean 2, squares 3 + 27 = 30,
  // a = 2, b = 6 / 2 = 3: (30 / 3 - 4 * 2) / 2 = 1.
  float squares = 30.0f;
  EXPECT_FLOAT_EQ(GDP(2.0f, squares, 2.0f, 3.0f, 2.0f), 2.0f);
  EXPECT_FLOAT_EQ(squares, 1.0f);

  // Equal estimates: no spread, t = 0.
  squares = 3.0f * 4.0f + 3.0f * 4.0f;
  EXPECT_EQ(GDP(2.0f, squares, 2.0f, 3.0f, 2.0f), 0.0f);
  EXPECT_EQ(squares, 0.0f);
}

TEST(GAG, ThresholdIsStrict) {
  struct Case {
    float mean, squares, c;
    double t;
  };
  const Case cases[] = {
      {2.0f, 4.0f, 3.0f, 3.0},
      {1.0f, 1.0e-5f, 1.0f, 1.0 / std::sqrt(double(1.0e-5f))},  // exactly the threshold: tested
      {1.0f, 0.99e-5f, 1.0f, 0.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(GAG(c.mean, c.squares, c.c), c.t, 1e-3) << c.squares;
}

RunOptions pooledOptions(int groups, int subjects, int jackknife, int variables) {
  RunOptions options;
  options.dyadicCount = variables;
  options.groupCount = groups;
  options.groupCountReal = float(groups);
  options.subjectTotal = subjects;
  options.subjectTotalReal = float(subjects);
  options.jackknife = jackknife;
  return options;
}

GroupSizeFactors sizeFactors(int n, const RunOptions& options) {
  GroupSizeFactors f;
  f.size = float(n);
  f.sizeLess1 = float(n - 1);
  f.dfWeight = float((options.subjectTotalReal - options.groupCountReal) / f.sizeLess1);
  return f;
}

PairEstimates estimates(float t1, float t2, float t3, float t4, float t5, float t6) {
  PairEstimates pair;
  const float t[] = {t1, t2, t3, t4, t5, t6};
  for (int m = 1; m <= 6; ++m) pair.T(m) = t[m - 1];
  return pair;
}

TEST(AccumulatePair, DiagonalAddsT3ToTheMeanAndSquaresT2) {
  const RunOptions options = pooledOptions(1, 4, 0, 1);
  const GroupSizeFactors factors = sizeFactors(4, options);  // W = 1, d = 3
  const PairEstimates pair = estimates(1.0f, 2.0f, 2.5f, 3.0f, 4.0f, 5.0f);
  GroupComponents group;
  group.actorPartner(1, 1) = 2.5f;  // T3 is stored last on the diagonal
  PooledAccumulators pooled;
  accumulatePair(pair, 1, 1, group, options, factors, pooled);
  EXPECT_EQ(pooled.componentMeans[kActor](1, 1), 1.0f);
  EXPECT_EQ(pooled.componentMeans[kPartner](1, 1), 3.0f);
  EXPECT_EQ(pooled.componentMeans[kActorPartner](1, 1), 2.5f);
  EXPECT_EQ(pooled.componentMeans[kRelIntra](1, 1), 4.0f);
  EXPECT_EQ(pooled.componentMeans[kRelInter](1, 1), 5.0f);
  EXPECT_EQ(pooled.componentSquares[kActor](1, 1), 3.0f);
  EXPECT_EQ(pooled.componentSquares[kPartner](1, 1), 27.0f);
  EXPECT_EQ(pooled.componentSquares[kActorPartner](1, 1), 12.0f);
  EXPECT_EQ(pooled.componentSquares[kRelIntra](1, 1), 48.0f);
  EXPECT_EQ(pooled.componentSquares[kRelInter](1, 1), 75.0f);
}

TEST(AccumulatePair, OffDiagonalFillsBothActorPartnerCells) {
  const RunOptions options = pooledOptions(2, 10, 0, 2);     // D = 8
  const GroupSizeFactors factors = sizeFactors(5, options);  // W = 2, d = 4
  const PairEstimates pair = estimates(1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f);
  GroupComponents group;
  group.actorPartner(2, 1) = 2.0f;
  group.actorPartner(1, 2) = 3.0f;
  PooledAccumulators pooled;
  accumulatePair(pair, 2, 1, group, options, factors, pooled);
  EXPECT_EQ(pooled.componentMeans[kActorPartner](2, 1), 1.0f);
  EXPECT_EQ(pooled.componentMeans[kActorPartner](1, 2), 1.5f);
  EXPECT_EQ(pooled.componentMeans[kRelInter](2, 1), 3.0f);
  EXPECT_EQ(pooled.componentSquares[kActorPartner](2, 1), 16.0f);
  EXPECT_EQ(pooled.componentSquares[kActorPartner](1, 2), 36.0f);
  EXPECT_EQ(pooled.componentMeans[kActor](1, 2), 0.0f);

  // With the jackknife the squares are left to the jackknife.
  const RunOptions jackknife = pooledOptions(2, 10, 1, 2);
  PooledAccumulators jackknifed;
  accumulatePair(pair, 2, 1, group, jackknife, factors, jackknifed);
  EXPECT_EQ(jackknifed.componentMeans[kActor](2, 1), 0.5f);
  for (int kind = 0; kind < kComponentKinds; ++kind) {
    EXPECT_EQ(jackknifed.componentSquares[kind](2, 1), 0.0f) << kind;
  }
  EXPECT_EQ(jackknifed.componentSquares[kActorPartner](1, 2), 0.0f);
}

TEST(PooledComponents, EqualGroupsWithoutJackknife) {
  // Three groups of four (W = 3, d = 3), actor variances 1, 2, 6:
  // mean 3, t = 3 / sqrt((4 + 1 + 9) / (3 * 2)) = 3 sqrt(3/7).
  const RunOptions options = pooledOptions(3, 12, 0, 1);
  const GroupSizeFactors factors = sizeFactors(4, options);
  PooledAccumulators pooled;
  INIT(options, pooled);
  for (const float e : {1.0f, 2.0f, 6.0f}) {
    GroupComponents group;
    accumulatePair(estimates(e, 0, 0, e, e, e), 1, 1, group, options, factors, pooled);
  }
  EXPECT_FLOAT_EQ(pooled.componentMeans[kActor](1, 1), 3.0f);
  EXPECT_EQ(testPooledComponents(options, pooled), 2);
  EXPECT_NEAR(pooled.componentSquares[kActor](1, 1), 3.0 * std::sqrt(3.0 / 7.0), 1e-5);
  EXPECT_NEAR(pooled.componentSquares[kRelInter](1, 1), 3.0 * std::sqrt(3.0 / 7.0), 1e-5);
  EXPECT_EQ(pooled.componentSquares[kActorPartner](1, 1), 0.0f);
}

TEST(PooledComponents, OneGroupKeepsTheSums) {
  const RunOptions options = pooledOptions(1, 4, 0, 1);
  PooledAccumulators pooled;
  pooled.componentMeans[kActor](1, 1) = 2.0f;
  pooled.componentSquares[kActor](1, 1) = 12.0f;
  EXPECT_EQ(testPooledComponents(options, pooled), 0);
  EXPECT_EQ(pooled.componentSquares[kActor](1, 1), 12.0f);
}

TEST(PooledComponents, JackknifePath) {
  // N = 15, G = 2: D = 13, c = sqrt(13 * 15)
  const RunOptions options = pooledOptions(2, 15, 1, 2);
  PooledAccumulators pooled;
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
  const RunOptions options = pooledOptions(2, 8, 0, 3);
  PooledAccumulators pooled;
  for (int kind = 0; kind < kComponentKinds; ++kind) {
    pooled.componentMeans[kind](3, 1) = float(kind + 1);
    pooled.componentSquares[kind](3, 2) = float(10 * (kind + 1));
  }
  completeSymmetric(options, pooled);
  for (const int kind : {kActor, kPartner, kRelIntra, kRelInter}) {
    EXPECT_EQ(pooled.componentMeans[kind](1, 3), float(kind + 1)) << kind;
    EXPECT_EQ(pooled.componentSquares[kind](2, 3), float(10 * (kind + 1))) << kind;
  }
  EXPECT_EQ(pooled.componentMeans[kActorPartner](1, 3), 0.0f);
  EXPECT_EQ(pooled.componentSquares[kActorPartner](2, 3), 0.0f);
}

TEST(PooledComponents, MarksAgainstCriticalValues) {
  // df 10: one-tailed 1.812, two-tailed 2.228
  const RunOptions options = pooledOptions(11, 44, 0, 2);
  PooledAccumulators pooled;
  auto& t = pooled.componentSquares;
  t[kActor](1, 1) = 1.812f;  // reaches
  t[kActor](2, 2) = -5.0f;   // one-tailed: negative never marks
  t[kPartner](1, 1) = 1.811f;
  t[kPartner](2, 2) = 2.0f;
  t[kActorPartner](1, 1) = -2.3f;  // two-tailed
  t[kActorPartner](2, 2) = 2.2f;
  t[kRelInter](1, 1) = 0.0f;
  t[kRelInter](2, 2) = -2.228f;
  SignificanceMarks marks;
  markPooledComponents(10, options, pooled, marks);
  EXPECT_EQ(std::string(marks.actorSide.begin(), marks.actorSide.begin() + 22),
            std::string("* ") + std::string(18, ' ') + "* ");
  EXPECT_EQ(std::string(marks.partnerSide.begin(), marks.partnerSide.begin() + 22),
            std::string(" *") + std::string(18, ' ') + " *");

  // No degrees of freedom: blanks whatever the values.
  marks.actor(1) = '*';
  markPooledComponents(0, options, pooled, marks);
  EXPECT_EQ(marks.actor(1), ' ');
}

TEST(INIT, ClearsAndSetsTotals) {
  RunOptions options = pooledOptions(2, 8, 0, 2);
  options.personalityCount = 1;
  PooledAccumulators pooled;
  pooled.droppedCount = 3;
  pooled.componentSquares[kRelInter](2, 1) = 5.0f;
  pooled.personalityActorCov(1, 2) = 4.0f;
  pooled.actorEffectSquares(2) = 1.0f;
  INIT(options, pooled);
  EXPECT_EQ(pooled.droppedCount, 0);
  EXPECT_EQ(pooled.componentSquares[kRelInter](2, 1), 0.0f);
  EXPECT_EQ(pooled.personalityActorCov(1, 2), 0.0f);
  EXPECT_EQ(pooled.actorEffectSquares(2), 0.0f);
  EXPECT_EQ(pooled.totals(1), 1.0f);
  EXPECT_EQ(pooled.totals(2), 1.0f);
}

}  // namespace
}  // namespace kolvan
