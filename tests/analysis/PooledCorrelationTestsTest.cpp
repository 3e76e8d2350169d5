#include <gtest/gtest.h>

#include <cmath>

#include "SelfTestSupport.h"
#include "analysis/PooledCorrelationTests.h"

namespace kolvan {
namespace {

using testing::selfOptions;

// N = 12, G = 2: the effect sums are divided by 10, f = 9. Every covariance
// below is half (or minus half) of the geometric mean of its variances, so
// each t is r sqrt(9 / (1 - r^2)) = +-0.5 sqrt(12) = +-sqrt(3).
struct PooledRecord {
  ProblemOptions options = selfOptions(6, 2, 12, 2);
  PooledSums pooled;

  PooledRecord() {
    options.personalityCount = 2;
    options.personalityPlace = PersonalityPlace::BeforeDyadic;
    pooled.actorEffectSquares(1) = 40.0f;    // variance 4
    pooled.partnerEffectSquares(1) = 90.0f;  // variance 9
    pooled.actorEffectSquares(2) = 40.0f;
    pooled.partnerEffectSquares(2) = 90.0f;
    pooled.selfCov(1, 1) = 1.0f;
    pooled.selfCov(2, 2) = 4.0f;
    pooled.selfCov(2, 1) = 1.0f;
    pooled.selfActorCov(1, 1) = 1.0f;
    pooled.selfPartnerCov(1, 1) = -1.5f;
    pooled.selfActorCov(2, 1) = 2.0f;
    pooled.personalityCov(1, 1) = 4.0f;
    pooled.personalityCov(2, 2) = 9.0f;
    pooled.personalityCov(2, 1) = -3.0f;
    pooled.personalityActorCov(1, 1) = 2.0f;
    pooled.personalityPartnerCov(2, 1) = 4.5f;
    pooled.personalitySelfCov(1, 1) = 1.0f;
  }
};

const double kT = std::sqrt(3.0);

TEST(PooledCorrelations, TMatricesOfEveryKind) {
  PooledRecord record;
  const PooledCorrelationTests tests =
      testPooledCorrelations(record.options, record.options.selfMeasures, record.pooled);
  const PooledSums& pooled = record.pooled;
  EXPECT_EQ(tests.df, 9);
  EXPECT_EQ(pooled.actorEffectSquares(1), 4.0f);
  EXPECT_EQ(pooled.partnerEffectSquares(2), 9.0f);
  EXPECT_EQ(tests.personalityVariance(1), 4.0f);
  EXPECT_EQ(tests.personalityVariance(2), 9.0f);

  struct Expected {
    int kind, row, column;
    double t;
  };
  const Expected cells[] = {
      {6, 2, 1, -kT},  {6, 1, 2, -kT},  {6, 1, 1, 0.0},  // both triangles, zero diagonal
      {7, 1, 1, kT},   {7, 2, 1, 0.0},  {8, 2, 1, kT},
      {9, 2, 1, kT},   {9, 1, 2, 0.0},  // upper triangle waits for the report
      {9, 1, 1, 0.0},                   // r = 1
      {10, 1, 1, kT},  {10, 2, 1, kT},  // self 2 x actor 1: 2 / sqrt(4 * 4)
      {10, 1, 2, 0.0}, {11, 1, 1, -kT}, {11, 2, 2, 0.0},
      {12, 1, 1, kT},  {12, 2, 2, 0.0},
  };
  for (const Expected& c : cells) {
    EXPECT_NEAR(tests.of(c.kind)(c.row, c.column), c.t, 1e-5)
        << "kind " << c.kind << " (" << c.row << ", " << c.column << ")";
  }
  EXPECT_EQ(pooled.personalityCov(1, 2), -3.0f);
}

TEST(PooledCorrelations, OnlyWhatIsSwitchedOn) {
  // Self measures without the personality signal: kinds 6 to 8 stay 0, the
  // personality matrix is not completed, kind 12 is still tested.
  PooledRecord selfOnly;
  selfOnly.options.personalityPlace = PersonalityPlace::None;
  const PooledCorrelationTests self =
      testPooledCorrelations(selfOnly.options, true, selfOnly.pooled);
  EXPECT_EQ(self.of(6)(2, 1), 0.0f);
  EXPECT_EQ(self.of(7)(1, 1), 0.0f);
  EXPECT_EQ(self.personalityVariance(1), 0.0f);
  EXPECT_EQ(selfOnly.pooled.personalityCov(1, 2), 0.0f);
  EXPECT_NEAR(self.of(12)(1, 1), kT, 1e-5);

  // Personality signal without self measures: no self t values.
  PooledRecord personalityOnly;
  personalityOnly.options.selfMeasures = false;
  const PooledCorrelationTests personality =
      testPooledCorrelations(personalityOnly.options, false, personalityOnly.pooled);
  EXPECT_NEAR(personality.of(7)(1, 1), kT, 1e-5);
  EXPECT_EQ(personality.of(10)(1, 1), 0.0f);
  EXPECT_EQ(personality.of(12)(1, 1), 0.0f);

  // Neither: the sums are not divided and the degrees of freedom stay 0.
  PooledRecord neither;
  neither.options.selfMeasures = false;
  neither.options.personalityPlace = PersonalityPlace::None;
  const PooledCorrelationTests none =
      testPooledCorrelations(neither.options, false, neither.pooled);
  EXPECT_EQ(none.df, 0);
  EXPECT_EQ(neither.pooled.actorEffectSquares(1), 40.0f);
}

TEST(PooledCorrelations, SelfTablesCompletedBeforePrinting) {
  PooledRecord record;
  PooledCorrelationTests tests =
      testPooledCorrelations(record.options, record.options.selfMeasures, record.pooled);
  completePooledSelfTables(record.options.dyadicCount, tests, record.pooled);
  EXPECT_EQ(tests.of(9)(1, 2), tests.of(9)(2, 1));
  EXPECT_EQ(record.pooled.selfCov(1, 2), 1.0f);
}

TEST(PooledCorrelations, SelfCorrelationMarks) {
  // df 9: two-tailed 2.262
  const ProblemOptions options = selfOptions(6, 3, 12, 2);
  PooledCorrelationTests tests;
  tests.df = 9;
  tests.of(10)(1, 1) = 2.262f;  // reaches
  tests.of(10)(2, 2) = -3.0f;   // two-tailed
  tests.of(10)(3, 3) = 2.261f;
  tests.of(11)(1, 1) = 0.0f;
  tests.of(11)(2, 2) = -2.262f;
  tests.of(11)(3, 3) = 5.0f;
  tests.of(10)(2, 1) = 9.0f;  // off the diagonal: not marked
  SignificanceMarks marks;
  markSelfCorrelations(options.dyadicCount, tests, marks);
  EXPECT_EQ(std::string(marks.actorSide.begin() + 40, marks.actorSide.begin() + 43), "** ");
  EXPECT_EQ(std::string(marks.partnerSide.begin() + 40, marks.partnerSide.begin() + 43), " **");
  EXPECT_EQ(std::string(marks.actorSide.begin(), marks.actorSide.begin() + 40),
            std::string(40, ' '));

  // No degrees of freedom: nothing reaches 9999999.
  tests.df = 0;
  SignificanceMarks none;
  markSelfCorrelations(options.dyadicCount, tests, none);
  EXPECT_EQ(std::string(none.actorSide.begin() + 40, none.actorSide.end()), std::string(20, ' '));
}

}  // namespace
}  // namespace kolvan
