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
  EXPECT_EQ(tests.df, 9);
  EXPECT_EQ(tests.actorEffectVariance(1), 4.0f);
  EXPECT_EQ(tests.partnerEffectVariance(2), 9.0f);
  EXPECT_EQ(record.pooled.actorEffectSquares(1), 40.0f);  // the sums stay sums
  EXPECT_EQ(tests.personalityVariance(1), 4.0f);
  EXPECT_EQ(tests.personalityVariance(2), 9.0f);

  struct Expected {
    int kind, row, column;
    double t;
    CorrelationGap gap;
  };
  const auto none = CorrelationGap::None;
  const Expected cells[] = {
      {6, 2, 1, -kT, none},
      {6, 1, 2, -kT, none},
      {6, 1, 1, 0.0, none},  // zero diagonal
      {7, 1, 1, kT, none},
      {7, 2, 1, 0.0, none},
      {8, 2, 1, kT, none},
      {9, 2, 1, kT, none},
      {9, 1, 2, kT, none},                                 // mirrored
      {9, 1, 1, 0.0, CorrelationGap::PerfectCorrelation},  // r = 1: no t
      {10, 1, 1, kT, none},
      {10, 2, 1, kT, none},  // self 2 x actor 1: 2 / sqrt(4 * 4)
      {10, 1, 2, 0.0, none},
      {11, 1, 1, -kT, none},
      {11, 2, 2, 0.0, none},
      {12, 1, 1, kT, none},
      {12, 2, 2, 0.0, none},
  };
  for (const Expected& c : cells) {
    EXPECT_NEAR(tests.of(c.kind)(c.row, c.column).t, c.t, 1e-5)
        << "kind " << c.kind << " (" << c.row << ", " << c.column << ")";
    EXPECT_EQ(tests.of(c.kind)(c.row, c.column).gap, c.gap)
        << "kind " << c.kind << " (" << c.row << ", " << c.column << ")";
  }
}

TEST(PooledCorrelations, OnlyWhatIsSwitchedOn) {
  // Self measures without the personality signal: kinds 6 to 8 stay 0, kind 12 is still tested.
  PooledRecord selfOnly;
  selfOnly.options.personalityPlace = PersonalityPlace::None;
  const PooledCorrelationTests self =
      testPooledCorrelations(selfOnly.options, true, selfOnly.pooled);
  EXPECT_EQ(self.of(6)(2, 1).t, 0.0f);
  EXPECT_EQ(self.of(7)(1, 1).t, 0.0f);
  EXPECT_EQ(self.personalityVariance(1), 0.0f);
  EXPECT_NEAR(self.of(12)(1, 1).t, kT, 1e-5);

  // Personality signal without self measures: no self t values.
  PooledRecord personalityOnly;
  personalityOnly.options.selfMeasures = false;
  const PooledCorrelationTests personality =
      testPooledCorrelations(personalityOnly.options, false, personalityOnly.pooled);
  EXPECT_NEAR(personality.of(7)(1, 1).t, kT, 1e-5);
  EXPECT_EQ(personality.of(10)(1, 1).t, 0.0f);
  EXPECT_EQ(personality.of(12)(1, 1).t, 0.0f);

  // Neither: no effect variances and no degrees of freedom.
  PooledRecord neither;
  neither.options.selfMeasures = false;
  neither.options.personalityPlace = PersonalityPlace::None;
  const PooledCorrelationTests none =
      testPooledCorrelations(neither.options, false, neither.pooled);
  EXPECT_EQ(none.df, 0);
  EXPECT_EQ(none.actorEffectVariance(1), 0.0f);
}

}  // namespace
}  // namespace kolvan
