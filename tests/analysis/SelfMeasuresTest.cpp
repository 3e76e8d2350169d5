/*
 * Checks the self-rating arithmetic against small examples worked by hand. The first tests drive a
 * four-person fixture through decideSelfData and groupSelfMeans, where the decision taken on group
 * 1 governs later groups and the pooled sums outlive a single run. Later tests skip that path:
 * they set flags, means or pooled sums by hand and call groupSelfEffects, setSelfSummary or
 * selfDyadicTests directly, then compare matrices, test results and printed lines. Self ratings
 * sit on the diagonal of the score array, and indices start at 1.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SelfTestSupport.h"
#include "analysis/SelfMeasures.h"
#include "report/ReportListing.h"

namespace kolvan {
namespace {

using testing::KeptLines;
using testing::names;
using testing::poolingFactors;
using testing::selfOptions;
using testing::setSelfRatings;

// Four persons, one group (S = 1, W = 1). Self ratings 1 2 3 6 (mean 3) and
// 2 2 4 4 (mean 3); the third variable has none.
struct FourPersonGroup {
  ProblemOptions options = selfOptions(4, 3, 4, 1);
  SetupTables tables;
  RoundRobinData data;
  GroupSizeFactors factors = poolingFactors(4, 4, 1);
  GroupEffects effects;
  SelfDataState state;
  // Bound to the member of state, so it still shows the current flags after run assigns a new
  // state. A copy of the fixture would refer to the flags of the original, so give each case its
  // own fixture.
  IntegerVector& hasSelfData = state.hasSelfData;
  // A test that sets this to 2 after a first run keeps the state decided for group 1.
  int groupNumber = 1;
  GroupSelfData self;
  PooledSums pooled;
  KeptLines out;

  FourPersonGroup() {
    data.persons = 4;
    data.variables = 3;
    tables.dyadicNames = names({"LIKING", "TRUST", "FEAR"});
    setSelfRatings(data, 1, {1, 2, 3, 6});
    setSelfRatings(data, 2, {2, 2, 4, 4});
    data.groupMeans(1) = 2.5f;
    data.groupMeans(2) = 3.5f;
    data.groupMeans(3) = 1.0f;
  }
  // A groupDetail of 1 asks for the printed means and 0 leaves the listing empty. The context is
  // rebuilt on each call, so options, data and groupNumber may be changed between runs.
  void run(int groupDetail) {
    const GroupContext group{options,     tables,          data, factors, effects,
                             groupNumber, groupDetail == 1};
    // The problem decides on the first group before any group is estimated.
    if (groupNumber == 1) state = decideSelfData(group);
    // self is replaced on each run, while pooled is handed on without being reset.
    self = groupSelfMeans(out, group, state, pooled);
  }
};

TEST(GroupSelfMeans, MeansCovariancesAndPooledSums) {
  FourPersonGroup g;
  g.run(1);
  EXPECT_TRUE(g.state.enabled);
  EXPECT_EQ(g.hasSelfData(1), 1);
  EXPECT_EQ(g.hasSelfData(2), 1);
  EXPECT_EQ(g.hasSelfData(3), 0);
  EXPECT_EQ(g.self.selfMean(1), 3.0f);
  EXPECT_EQ(g.self.selfMean(2), 3.0f);
  EXPECT_EQ(g.self.selfMean(3), 0.0f);
  // (self mean - group mean)^2 n
  EXPECT_EQ(g.pooled.selfDyadicSquares(1), 1.0f);
  EXPECT_EQ(g.pooled.selfDyadicSquares(2), 1.0f);
  // The sum does not depend on the self-data flag: FEAR has self mean 0 and group mean 1, so (0 -
  // 1)^2 times 4 gives 4.
  EXPECT_EQ(g.pooled.selfDyadicSquares(3), 4.0f);
  EXPECT_EQ(g.pooled.selfMeans(1), 3.0f);
  // deviations -2 -1 0 3 and -1 -1 1 1, divided by n - 1 = 3
  EXPECT_FLOAT_EQ(g.self.selfCovariance(1, 1), 14.0f / 3.0f);
  // Products of the deviations: 2 + 1 + 0 + 3 = 6, over 3.
  EXPECT_FLOAT_EQ(g.self.selfCovariance(2, 1), 2.0f);
  EXPECT_FLOAT_EQ(g.self.selfCovariance(2, 2), 4.0f / 3.0f);
  EXPECT_EQ(g.self.selfCovariance(1, 2), 0.0f);  // upper triangle left for printing
  // Equals the group's own covariance because W is 1 here; the next test uses a W that differs
  // from 1.
  EXPECT_FLOAT_EQ(g.pooled.selfCov(2, 1), 2.0f);
  // A variable without self data keeps 0 with every other.
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(g.self.selfCovariance(3, k), 0.0f) << k;
    EXPECT_EQ(g.pooled.selfCov(3, k), 0.0f) << k;
  }
  const std::vector<std::string> expected = {"",
                                             "",
                                             "      MEANS FOR THE SELF MEASURES",
                                             "",
                                             "     LIKING      TRUST       FEAR",
                                             "         3.0000      3.0000      0.0000"};
  EXPECT_EQ(g.out.lines, expected);
}

TEST(GroupSelfMeans, PooledSumsWeightEachGroup) {
  // A group of 4 out of N = 10 in G = 2: S = 2.5, W = 8 / 3.
  FourPersonGroup g;
  // Options and factors both carry N and G, so they have to be changed together.
  g.options = selfOptions(4, 3, 10, 2);
  g.factors = poolingFactors(4, 10, 2);
  g.run(0);
  EXPECT_TRUE(g.out.lines.empty());
  // Dividing by S = N / n weights the group mean by its share of the persons: 3 times 4 / 10 =
  // 1.2.
  EXPECT_FLOAT_EQ(g.pooled.selfMeans(1), 3.0f / 2.5f);
  // Dividing by W turns a sum over n - 1 into one over N - G: 14 / 3 becomes 14 / 8 = 1.75.
  EXPECT_FLOAT_EQ(g.pooled.selfCov(1, 1), (14.0f / 3.0f) / (8.0f / 3.0f));
}

TEST(GroupSelfMeans, NoSelfDataInTheFirstGroupSwitchesTheSelfProcessingOff) {
  FourPersonGroup g;
  setSelfRatings(g.data, 1, {0, 0, 0, 0});
  setSelfRatings(g.data, 2, {0, 0, 0, 0});
  g.run(1);
  EXPECT_FALSE(g.state.enabled);
  EXPECT_TRUE(g.state.firstGroupHasNone);
  const std::vector<std::string> expected = {"", "",
                                             "          THERE IS NO SELF DATA IN THE FIRST GROUP",
                                             "          SELF DATA OPTION IS REVERSED"};
  EXPECT_EQ(g.out.lines, expected);
  // Self mean 0 against group mean 2.5: 6.25 times 4 persons.
  EXPECT_EQ(g.pooled.selfDyadicSquares(1), 25.0f);  // the sums come before the decision

  // Later groups are left alone.
  g.out.lines.clear();
  // With group number 2 the decision is not taken again, so the disabled state carries over. The
  // new ratings have mean 3, yet the mean stays 0 and nothing is printed.
  g.groupNumber = 2;
  setSelfRatings(g.data, 1, {1, 2, 3, 6});
  g.run(1);
  EXPECT_TRUE(g.out.lines.empty());
  EXPECT_EQ(g.self.selfMean(1), 0.0f);
}

TEST(GroupSelfMeans, FirstGroupDecision) {
  // Reverse limit 8; a self rating read as 0 of a reversed variable is held as 8.
  struct Case {
    const char* what;
    std::vector<float> ratings;
    int reverseFlag, reverseOption;
    int flagged;
    float selfMean;  // after the correction of a reversed variable without self data
  };
  // The squared mean decides: 0.02 0 0 0 has mean 0.005, whose square 0.000025 is below the limit,
  // although the sum of squares, 0.0004, is not. For a reversed variable a mean of 0 or of 8 both
  // count as no self data, and the mean m then becomes 8 - m, hence 0 for the eights and 8 for the
  // zeros. Ratings 8 8 8 4 have mean 7, are flagged and keep that mean.
  const Case cases[] = {
      {"all zero", {0, 0, 0, 0}, 0, 0, 0, 0.0f},
      {"square below 1e-4", {0.02f, 0, 0, 0}, 0, 0, 0, 0.005f},
      {"reversed, read as zero", {8, 8, 8, 8}, 1, 1, 0, 0.0f},
      {"reversed, away from the limit", {8, 8, 8, 4}, 1, 1, 1, 7.0f},
      {"reversed, held as zero", {0, 0, 0, 0}, 1, 1, 0, 8.0f},
      {"flag without the reverse option", {8, 8, 8, 8}, 1, 0, 1, 8.0f},
      {"flag 2 is not a reversed variable", {8, 8, 8, 8}, 2, 1, 1, 8.0f},
  };
  for (const Case& c : cases) {
    FourPersonGroup g;
    // Reversal needs both this option and a flag of exactly 1; the last two cases each lack one of
    // them.
    g.options.reverseCard = c.reverseOption == 1;
    g.tables.reverseLimit = 8.0f;
    g.tables.reverseFlags(3) = c.reverseFlag;
    // The third variable has no ratings in the fixture, so the case alone settles its flag. The
    // other two keep theirs, which is why processing stays enabled even when this one is not
    // flagged.
    setSelfRatings(g.data, 3, c.ratings);
    g.run(0);
    EXPECT_EQ(g.hasSelfData(3), c.flagged) << c.what;
    EXPECT_FLOAT_EQ(g.self.selfMean(3), c.selfMean) << c.what;
    EXPECT_TRUE(g.state.enabled) << c.what;
  }
}

TEST(GroupSelfMeans, FirstGroupDecisionHoldsForLaterGroups) {
  FourPersonGroup g;
  g.options.reverseCard = true;
  g.tables.reverseLimit = 8.0f;
  g.tables.reverseFlags(2) = 1;
  setSelfRatings(g.data, 2, {8, 8, 8, 8});  // reversed, no self data
  g.run(0);
  // The second half means something only if both flags are off after group 1, so the test stops
  // here otherwise.
  ASSERT_EQ(g.hasSelfData(2), 0);
  ASSERT_EQ(g.hasSelfData(3), 0);

  // Second group: self ratings on the third variable, reversed zeros on the second.
  g.groupNumber = 2;
  setSelfRatings(g.data, 3, {1, 2, 3, 6});
  g.run(0);
  EXPECT_EQ(g.hasSelfData(3), 0);
  // The mean is still computed for an unflagged variable; only its covariances are held at 0.
  EXPECT_EQ(g.self.selfMean(3), 3.0f);
  EXPECT_EQ(g.self.selfCovariance(3, 3), 0.0f);
  EXPECT_EQ(g.pooled.selfCov(3, 3), 0.0f);
  EXPECT_EQ(g.self.selfMean(2), 0.0f);  // 8 - 8
  EXPECT_EQ(g.pooled.selfCov(2, 1), 0.0f);
}

TEST(GroupSelfMeans, NothingWithoutSelfMeasures) {
  FourPersonGroup g;
  // The ratings are still in the data, so zeros below come from the option and not from missing
  // input.
  g.options.selfMeasures = false;
  g.run(1);
  EXPECT_TRUE(g.out.lines.empty());
  EXPECT_EQ(g.pooled.selfMeans(1), 0.0f);
  EXPECT_EQ(g.hasSelfData(1), 0);
}

TEST(GroupSelfEffects, CovariancesWithEffectsAndPersonality) {
  // One group of 4 out of N = 7 in G = 1: W = 2.
  ProblemOptions options = selfOptions(4, 2, 7, 1);
  options.personalityCount = 1;
  const GroupSizeFactors factors = poolingFactors(4, 7, 1);
  RoundRobinData data;
  data.persons = 4;
  data.variables = 2;
  setSelfRatings(data, 1, {1, 2, 3, 6});
  setSelfRatings(data, 2, {5, 1, 1, 1});  // present but not flagged
  const float personality[] = {1, 1, 2, 4};
  // Each set of effects sums to 0, so centring the self ratings would not change their products
  // with them. The personality scores sum to 8, so there the centring does matter.
  const float actor1[] = {1, -1, 0, 0}, actor2[] = {0, 0, -1, 1};
  const float partner1[] = {2, 0, -1, -1}, partner2[] = {1, 1, -1, -1};
  GroupEffects effects;
  for (int i = 1; i <= 4; ++i) {
    data.personality(i, 1) = personality[i - 1];
    effects.actorEffects(i, 1) = actor1[i - 1];
    effects.actorEffects(i, 2) = actor2[i - 1];
    effects.partnerEffects(i, 1) = partner1[i - 1];
    effects.partnerEffects(i, 2) = partner2[i - 1];
  }
  // Flags and means are set by hand because neither decideSelfData nor groupSelfMeans runs here.
  SelfDataState state{true, {}};
  state.hasSelfData(1) = 1;
  GroupSelfData self;
  self.selfMean(1) = 3.0f;
  self.selfMean(2) = 2.0f;
  GroupPersonalityData groupPersonality;
  groupPersonality.personalitySelfCovariance(1, 2) = 5.0f;  // cleared
  PooledSums pooled;

  const SetupTables tables;
  const GroupContext group{options, tables, data, factors, effects, 1, false};
  groupSelfEffects(group, state, self, groupPersonality, pooled);
  // sums of X a and X b over n - 1; the self rating keeps its mean
  EXPECT_FLOAT_EQ(self.selfActorCovariance(1, 1), -1.0f / 3.0f);
  // Actor effects of variable 2: -3 + 6 = 3, over 3. The partner sums below are 2 - 3 - 6 = -7 and
  // 1 + 2 - 3 - 6 = -6.
  EXPECT_FLOAT_EQ(self.selfActorCovariance(1, 2), 1.0f);
  EXPECT_FLOAT_EQ(self.selfPartnerCovariance(1, 1), -7.0f / 3.0f);
  EXPECT_FLOAT_EQ(self.selfPartnerCovariance(1, 2), -2.0f);
  // Pooled values are the group's divided by W = 2.
  EXPECT_FLOAT_EQ(pooled.selfActorCov(1, 2), 0.5f);
  EXPECT_FLOAT_EQ(pooled.selfPartnerCov(1, 2), -1.0f);
  // Ratings 5 1 1 1 would give 4 / 3 with the first actor effects, so the zeros show that the
  // missing flag suppresses the row.
  for (int k = 1; k <= 2; ++k) {
    EXPECT_EQ(self.selfActorCovariance(2, k), 0.0f);
    EXPECT_EQ(pooled.selfPartnerCov(2, k), 0.0f);
  }
  // (X - 3) P: -2 - 1 + 0 + 12 = 9, over 3
  EXPECT_FLOAT_EQ(groupPersonality.personalitySelfCovariance(1, 1), 3.0f);
  EXPECT_FLOAT_EQ(pooled.personalitySelfCov(1, 1), 1.5f);
  EXPECT_EQ(groupPersonality.personalitySelfCovariance(1, 2), 0.0f);
  EXPECT_EQ(pooled.personalitySelfCov(1, 2), 0.0f);
}

TEST(SelfSummary, TheDiagonalsOfTheSelfMatrices) {
  GroupSelfData self;
  self.selfCovariance(2, 2) = 1.5f;
  self.selfActorCovariance(2, 2) = 0.5f;
  self.selfPartnerCovariance(2, 2) = -0.5f;
  // Off the diagonal, so it must not turn up in the summary; the last check would catch it under
  // variable 1.
  self.selfActorCovariance(2, 1) = 9.0f;
  VarianceSummary summary;
  setSelfSummary(self.selfCovariance, self.selfActorCovariance, self.selfPartnerCovariance, 2,
                 summary);
  EXPECT_EQ(summary.selfVariance(2), 1.5f);
  EXPECT_EQ(summary.selfActorCovariance(2), 0.5f);
  EXPECT_EQ(summary.selfPartnerCovariance(2), -0.5f);
  EXPECT_EQ(summary.selfActorCovariance(1), 0.0f);
}

TEST(SelfDyadicTest, TwoGroupsOfFour) {
  // Equal groups, N = 8, G = 2. Differences self - dyadic per group:
  //   LIKING 1 and 3: d = 2, s2 = (40 / 8 - 4) 2 = 2, SE = sqrt(2 / 2) = 1, t = 2
  //   TRUST 31/16 and 33/16: d = 2, s2 = 1/128, SE = 1/16, t = 32, beyond 12.706
  //   FEAR has no self data; RISK 2 and 2: s2 = 0, no test
  ProblemOptions options = selfOptions(4, 4, 8, 2);
  SetupTables tables;
  tables.dyadicNames = names({"LIKING", "TRUST", "FEAR", "RISK"});
  SelfDataState self{true, {}};
  self.hasSelfData(1) = self.hasSelfData(2) = self.hasSelfData(4) = 1;
  PooledSums pooled;
  pooled.selfMeans(1) = 5.0f;
  pooled.dyadicMeans(1) = 3.0f;
  // Squared differences times 4 persons: 4 + 36 = 40.
  pooled.selfDyadicSquares(1) = 40.0f;
  pooled.selfMeans(2) = 4.0f;
  pooled.dyadicMeans(2) = 2.0f;
  // 4 (31^2 + 33^2) / 256 = 2050 / 64, which a float holds exactly, so t can be compared without a
  // tolerance.
  pooled.selfDyadicSquares(2) = 2050.0f / 64.0f;
  // A sum without a flag: FEAR must be left out, giving three result lines for four variables.
  pooled.selfDyadicSquares(3) = 7.0f;
  pooled.selfMeans(4) = 2.0f;
  pooled.selfDyadicSquares(4) = 32.0f;
  TestDecisions decisions;
  const std::vector<SelfDyadicTestLine> lines =
      selfDyadicTests(options, tables, self, pooled, decisions);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].test.t, 2.0f);
  EXPECT_DOUBLE_EQ(*lines[0].test.standardError, 1.0);
  // t(0.975, 1) = tan(0.475 pi) = 12.7062047...
  EXPECT_NEAR(lines[0].test.interval->lower, 2.0 - 12.706204736, 1e-8);
  // With one degree of freedom the two-sided p has the closed form 1 - 2 atan(t) / pi, about 0.295
  // for t = 2.
  EXPECT_NEAR(*lines[0].test.p, 1.0 - 2.0 * std::atan(2.0) / 3.14159265358979, 1e-12);
  EXPECT_EQ(lines[1].test.t, 32.0f);
  EXPECT_TRUE(lines[1].test.significant);
  EXPECT_EQ(lines[2].name, "RISK");
  // Both groups differ by the same 2, so the variance is 0 and there is no p; the listing below
  // shows 0.000 for it.
  EXPECT_TRUE(lines[2].test.undefined());
  EXPECT_FALSE(lines[2].test.p);
  EXPECT_EQ(pooled.selfDyadicSquares(1), 40.0f);  // the sums stay sums

  KeptLines out;
  printSelfDyadicTests(out, options, tables, lines);
  const std::vector<std::string> expected = {
      "",
      "",
      "          T-TEST OF THE DIFFERENCE BETWEEN SELF AND DYADIC MEASURES DF=    1",
      "",
      "     VARIABLE  SELF MEASURE MEAN     DYADIC MEAN     T-TEST",
      "   LIKING                 5.0000          3.0000      2.000",
      "   TRUST                  4.0000          2.0000     32.000*",
      "   RISK                   2.0000          0.0000      0.000",
  };
  EXPECT_EQ(out.lines, expected);
}

TEST(SelfDyadicTest, OneGroupIsUndefinedAndTheListingSaysItNeedsTwoGroups) {
  ProblemOptions options = selfOptions(4, 1, 4, 1);
  SetupTables tables;
  tables.dyadicNames = names({"LIKING"});
  SelfDataState self{true, {}};
  self.hasSelfData(1) = 1;
  PooledSums pooled;
  pooled.selfMeans(1) = 5.0f;
  pooled.dyadicMeans(1) = 3.0f;
  // A difference of 2 for 4 persons: 4 times 4.
  pooled.selfDyadicSquares(1) = 16.0f;
  TestDecisions decisions;
  const std::vector<SelfDyadicTestLine> lines =
      selfDyadicTests(options, tables, self, pooled, decisions);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].test.undefinedReason, "one group: no test across groups");
  KeptLines out;
  printSelfDyadicTests(out, options, tables, lines);
  // The means are still listed, but the T-TEST column is dropped, since G - 1 = 0 leaves no
  // degrees of freedom.
  const std::vector<std::string> expected = {
      "",
      "",
      "          T-TEST OF THE DIFFERENCE BETWEEN SELF AND DYADIC MEASURES NEEDS AT LEAST TWO "
      "GROUPS",
      "",
      "     VARIABLE  SELF MEASURE MEAN     DYADIC MEAN",
      "   LIKING                 5.0000          3.0000",
  };
  EXPECT_EQ(out.lines, expected);
}

}  // namespace
}  // namespace kolvan
