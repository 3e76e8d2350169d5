/*
 * Checks the effect calculations of a complete round-robin group against exact fractions. Four
 * tests share a fixture: SetUp fills the scores and means of one four-person table, and each test
 * then calls estimateEffects itself, because the squared sums, the group-mean shift and the
 * relationship effects all work from its result. Results are floats, so fractions are compared
 * within small tolerances.
 */
#include <gtest/gtest.h>

#include "GroupFixture.h"
#include "estimation/Effects.h"

namespace kolvan {
namespace {

using testing::groupFactors;
using testing::groupOptions;
using testing::kFourPersons;
using testing::setVariable;

TEST(EffectCoefficients, SmallGroups) {
  struct Case {
    int n;
    double K1, K2, K3;
  };
  // For n persons the values are (n-1)^2 / (n(n-2)), (n-1) / (n(n-2)) and (n-1) / (n-2): n = 4
  // gives 9/8, 3/8 and 3/2. Reciprocity is switched off because a group of three is admitted only
  // without it.
  const Case cases[] = {{3, 4.0 / 3, 2.0 / 3, 2.0}, {4, 9.0 / 8, 3.0 / 8, 1.5}};
  for (const Case& c : cases) {
    const EffectCoefficients k = effectCoefficients(groupFactors(groupOptions(c.n, 1, 1, 0)));
    EXPECT_FLOAT_EQ(k.ownMean, float(c.K1)) << c.n;
    EXPECT_FLOAT_EQ(k.otherMean, float(c.K2)) << c.n;
    EXPECT_FLOAT_EQ(k.groupMean, float(c.K3)) << c.n;
  }
}

class FourPersons : public ::testing::Test {
 protected:
  void SetUp() override { setVariable(data, 1, kFourPersons, 9.0); }
  ProblemOptions options = groupOptions(4, 1, 0, 0);
  GroupSizeFactors factors = groupFactors(options);
  RoundRobinData data;
  GroupEffects effects;
};

TEST_F(FourPersons, ActorAndPartnerEffects) {
  effects = estimateEffects(data, factors);
  // Person 1 has row mean 4, column mean 11/3 and group mean 41/12: 9/8 * 4 + 3/8 * 11/3 - 3/2 *
  // 41/12 = 3/4. Swapping the two means gives the partner effect 1/2.
  const double actor[] = {3.0 / 4, -5.0 / 8, 3.0 / 8, -1.0 / 2};
  const double partner[] = {1.0 / 2, -5.0 / 8, 11.0 / 8, -5.0 / 4};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_NEAR(effects.actorEffects(i, 1), actor[i - 1], 1e-6) << i;
    EXPECT_NEAR(effects.partnerEffects(i, 1), partner[i - 1], 1e-6) << i;
  }
}

TEST_F(FourPersons, SquaredEffectSums) {
  effects = estimateEffects(data, factors);
  const EffectSquares own = effectSquares(effects, data, factors);
  // sums of squares 43/32 and 131/32, divided by n - 1 = 3 term by term
  EXPECT_NEAR(own.actor(1), 43.0 / 96, 1e-6);
  EXPECT_NEAR(own.partner(1), 131.0 / 96, 1e-6);
}

TEST_F(FourPersons, GroupMeanRoundTrip) {
  effects = estimateEffects(data, factors);
  const GroupEffects before = effects;
  addGroupMeans(effects, data);
  EXPECT_NEAR(effects.actorEffects(1, 1), 3.0 / 4 + 41.0 / 12, 2e-6);
  EXPECT_NEAR(effects.partnerEffects(4, 1), -5.0 / 4 + 41.0 / 12, 2e-6);
  removeGroupMeans(effects, data);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_NEAR(effects.actorEffects(i, 1), before.actorEffects(i, 1), 1e-6);
    EXPECT_NEAR(effects.partnerEffects(i, 1), before.partnerEffects(i, 1), 1e-6);
  }
}

TEST_F(FourPersons, RelationshipEffectsAndRestore) {
  struct Case {
    int selfFlag;
    float selfCellShown;  // the self cell of person 1 while the effects are shown
  };
  // with self data the self rating 9 gives ((9 - 3/4) - 1/2) - 41/12 = 13/3
  const Case cases[] = {{0, 0.0f}, {1, float(13.0 / 3)}};
  for (const Case& c : cases) {
    // The conversion overwrites the scores in place, so each case works on a copy and the
    // fixture's data stays the yardstick for the restored cells.
    RoundRobinData scores = data;
    effects = estimateEffects(scores, factors);
    IntegerVector hasSelfData{};
    hasSelfData(1) = c.selfFlag;
    const SavedSelfCells saved = toRelationshipEffects(scores, effects, hasSelfData);
    EXPECT_NEAR(scores.scores(1, 2, 1), -13.0 / 24, 2e-6);
    EXPECT_NEAR(scores.scores(2, 1, 1), -31.0 / 24, 2e-6);
    EXPECT_NEAR(scores.scores(1, 1, 1), c.selfCellShown, 2e-6);
    restoreScores(scores, effects, hasSelfData, saved);
    for (int i = 1; i <= 4; ++i) {
      for (int j = 1; j <= 4; ++j) {
        EXPECT_NEAR(scores.scores(i, j, 1), data.scores(i, j, 1), 4e-6) << i << "," << j;
      }
    }
    if (c.selfFlag == 0) {
      EXPECT_EQ(scores.scores(3, 3, 1), 9.0f);  // given back exactly
    }
  }
}

TEST(Effects, ConstantScoresGiveZeroEffectsForFourPersons) {
  const ProblemOptions options = groupOptions(4, 1, 0, 0);
  const GroupSizeFactors factors = groupFactors(options);
  RoundRobinData data;
  // Exact zeros can be demanded here because 2.5 and the four-person coefficients 9/8, 3/8 and 3/2
  // have exact binary forms: 9/8 + 3/8 - 3/2 cancels without rounding. Three persons would bring
  // in thirds.
  setVariable(data, 1, testing::ScoreTable(4, std::vector<double>(4, 2.5)));
  const GroupEffects effects = estimateEffects(data, factors);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(effects.actorEffects(i, 1), 0.0f);
    EXPECT_EQ(effects.partnerEffects(i, 1), 0.0f);
  }
  EXPECT_EQ(effectSquares(effects, data, factors).actor(1), 0.0f);
}

}  // namespace
}  // namespace kolvan
