/*
 * Checks the personality statistics of one group against values worked out by hand, as well as
 * their weighted pooling and the printed table of means. A fixture fills the ratings' effects and
 * personality scores directly, so no effects are estimated first. Its run step computes the
 * group's values, adds their shares to the pooled sums and then prints. Tests change options or
 * pooled sums between construction and that step, which reads them as they then stand.
 */
#include <gtest/gtest.h>

#include "SelfTestSupport.h"
#include "analysis/Personality.h"

namespace kolvan {
namespace {

using testing::KeptLines;
using testing::names;
using testing::poolingFactors;
using testing::selfOptions;

// Four persons, two personality variables: P1 = 1 2 3 6 (mean 3),
// P2 = 2 2 4 4 (mean 3). Actor effects 1 -1 0 0, partner effects 2 0 -1 -1.
struct PersonalityGroup {
  ProblemOptions options = selfOptions(4, 1, 4, 1);
  SetupTables tables;
  RoundRobinData data;
  GroupEffects effects;
  GroupPersonalityData personality;
  PooledSums pooled;
  KeptLines out;

  PersonalityGroup() {
    options.personalityCount = 2;
    options.selfMeasures = false;
    data.persons = 4;
    data.variables = 1;
    tables.personalityNames = names({"EXTRAVERT", "ANXIETY"});
    const float p1[] = {1, 2, 3, 6}, p2[] = {2, 2, 4, 4};
    const float a[] = {1, -1, 0, 0}, b[] = {2, 0, -1, -1};
    // The tables count persons and variables from 1, the arrays from 0, hence the i - 1.
    for (int i = 1; i <= 4; ++i) {
      data.personality(i, 1) = p1[i - 1];
      data.personality(i, 2) = p2[i - 1];
      effects.actorEffects(i, 1) = a[i - 1];
      effects.partnerEffects(i, 1) = b[i - 1];
    }
  }
  // A groupDetail of 1 asks for the printed means; with 0 the pooled sums are still filled but no
  // line is printed.
  void run(const GroupSizeFactors& factors, int groupDetail) {
    const GroupContext group{options, tables, data, factors, effects, 1, groupDetail == 1};
    personality = groupPersonality(group, pooled);
    printPersonalityMeans(out, group, personality);
  }
};

TEST(GroupPersonality, MeansCovariancesAndEffects) {
  PersonalityGroup g;
  g.run(poolingFactors(4, 4, 1), 1);  // S = 1, W = 1
  const GroupPersonalityData& p = g.personality;
  EXPECT_EQ(p.personalityMean(1), 3.0f);
  EXPECT_EQ(p.personalityMean(2), 3.0f);
  // Deviations of P1 are -2 -1 0 3, so the squares sum to 14, over n - 1 = 3.
  EXPECT_FLOAT_EQ(p.personalityCovariance(1, 1), 14.0f / 3.0f);
  EXPECT_FLOAT_EQ(p.personalityCovariance(2, 1), 2.0f);
  EXPECT_FLOAT_EQ(p.personalityCovariance(2, 2), 4.0f / 3.0f);
  // Only the lower triangle is filled: the covariance of the pair is at (2, 1), and (1, 2) stays
  // 0.
  EXPECT_EQ(p.personalityCovariance(1, 2), 0.0f);
  EXPECT_EQ(p.personalityVariance(1), p.personalityCovariance(1, 1));
  EXPECT_EQ(p.personalityVariance(2), p.personalityCovariance(2, 2));
  // a P and b P over n - 1, no mean removed
  EXPECT_FLOAT_EQ(p.personalityActorCovariance(1, 1), -1.0f / 3.0f);
  // 2/3 - 2/3 + 0 + 0: the running sum holds 2/3 as a float when the
  // second term, in double, is added, so the result is not exactly 0.
  EXPECT_EQ(p.personalityActorCovariance(2, 1), float(double(float(2.0 / 3.0)) - 2.0 / 3.0));
  // Guards the expected value above: a sum kept in double throughout would give exactly 0 and fail
  // here.
  EXPECT_NE(p.personalityActorCovariance(2, 1), 0.0f);
  // 1*2 + 2*0 - 3*1 - 6*1 = -7, over 3.
  EXPECT_FLOAT_EQ(p.personalityPartnerCovariance(1, 1), -7.0f / 3.0f);
  EXPECT_FLOAT_EQ(p.personalityPartnerCovariance(2, 1), -4.0f / 3.0f);
  const std::vector<std::string> expected = {"",
                                             "",
                                             "      MEANS FOR THE PERSONALITY VARIABLES",
                                             "",
                                             "     EXTRAVERT   ANXIETY",
                                             "         3.0000      3.0000"};
  EXPECT_EQ(g.out.lines, expected);
}

TEST(GroupPersonality, PooledSumsAreWeighted) {
  // A group of 4 out of N = 10 in G = 4: S = 2.5, W = 2.
  PersonalityGroup g;
  // This replaces the whole options object, so the personality count has to be set again.
  g.options = selfOptions(4, 1, 10, 4);
  g.options.personalityCount = 2;
  g.pooled.personalityCov(2, 2) = 1.0f;  // an earlier group's share
  g.run(poolingFactors(4, 10, 4), 0);
  EXPECT_TRUE(g.out.lines.empty());
  // Means are divided by S, 3 / 2.5 = 1.2, covariances by W, 2 / 2 = 1.
  EXPECT_FLOAT_EQ(g.pooled.personalityMeans(1), 1.2f);
  EXPECT_FLOAT_EQ(g.pooled.personalityCov(2, 1), 1.0f);
  // The share (4/3) / 2 is added to the 1 already there; overwriting would lose earlier groups.
  EXPECT_FLOAT_EQ(g.pooled.personalityCov(2, 2), 1.0f + 2.0f / 3.0f);
  EXPECT_EQ(g.pooled.personalityCov(1, 2), 0.0f);
  EXPECT_FLOAT_EQ(g.pooled.personalityActorCov(1, 1), -1.0f / 6.0f);
  EXPECT_FLOAT_EQ(g.pooled.personalityPartnerCov(2, 1), -2.0f / 3.0f);
}

TEST(GroupPersonality, NothingWithoutPersonalityVariables) {
  PersonalityGroup g;
  // The scores stay in the data and detail is requested, so only the count of 0 can keep the mean
  // at 0 and the output empty.
  g.options.personalityCount = 0;
  g.run(poolingFactors(4, 4, 1), 1);
  EXPECT_TRUE(g.out.lines.empty());
  EXPECT_EQ(g.personality.personalityMean(1), 0.0f);
}

}  // namespace
}  // namespace kolvan
