/*
 * Checks the variance component estimates of one four-person group against fractions known in
 * advance. The tests load scores into a RoundRobinData, derive size factors from the problem
 * options, and pass both to estimatePair for one pair of variables or to estimateComponents for
 * the whole set. They go from the six moments of a pair, through the estimates formed from them,
 * to the places those take in the component matrices.
 */
#include <gtest/gtest.h>

#include "GroupFixture.h"
#include "estimation/Components.h"

namespace kolvan {
namespace {

using testing::groupFactors;
using testing::groupOptions;
using testing::kFourPersons;
using testing::setVariable;

TEST(Components, FourPersonMoments) {
  const ProblemOptions options = groupOptions(4, 1, 0, 0);
  RoundRobinData data;
  setVariable(data, 1, kFourPersons);
  const PairEstimates pair = estimatePair(data, groupFactors(options), options.noReciprocity, 1, 1);
  // S1 to S6 in order; the array counts from 0 but moments from 1, hence S[m - 1] below.
  const double S[] = {19.0 / 108, 11.0 / 108, 11.0 / 108, 107.0 / 108, 299.0 / 132, 191.0 / 132};
  for (int m = 1; m <= 6; ++m) EXPECT_NEAR(pair.moments(m), S[m - 1], 1e-6) << "S" << m;
}

TEST(Components, FourPersonEstimates) {
  struct Case {
    int noReciprocity;
    double actor, actorPartner, partner, relationship, reciprocity;
  };
  // The same scores give other components once reciprocity is dropped: the actor variance moves
  // from -1 to -29/60. Negative variances are expected as they come, not cut off at zero.
  const Case cases[] = {
      {0, -1.0, -17.0 / 24, -1.0 / 12, 3.0, 31.0 / 12},
      {1, -29.0 / 60, 13.0 / 40, 13.0 / 30, 149.0 / 60, 0.0},
  };
  for (const Case& c : cases) {
    const ProblemOptions options = groupOptions(4, 1, c.noReciprocity, 0);
    RoundRobinData data;
    setVariable(data, 1, kFourPersons);
    const GroupComponents components =
        estimateComponents(data, groupFactors(options), options.noReciprocity);
    EXPECT_NEAR(components.actorActor(1, 1), c.actor, 1e-5);
    EXPECT_NEAR(components.actorPartner(1, 1), c.actorPartner, 1e-5);
    EXPECT_NEAR(components.partnerPartner(1, 1), c.partner, 1e-5);
    EXPECT_NEAR(components.relationship(1, 1), c.relationship, 1e-5);
    EXPECT_NEAR(components.dyadicReciprocity(1, 1), c.reciprocity, 1e-5);
    // Exact, unlike the tolerance above: a dropped reciprocity must leave no rounding residue.
    if (c.noReciprocity == 1) {
      EXPECT_EQ(components.dyadicReciprocity(1, 1), 0.0f);
    }
  }
}

TEST(Components, ActorVarianceIsTheFirstRowOfTheInverse) {
  // 9/4 S1 + 9/8 S2 + 9/8 S3 + 9/8 S4 - 11/12 S5 - 11/24 S6, with the moments above
  const double S[] = {19.0 / 108, 11.0 / 108, 11.0 / 108, 107.0 / 108, 299.0 / 132, 191.0 / 132};
  // In numbers, 0.3958 + 1.3438 - 2.0764 - 0.6632 = -1, the actor variance of the first case
  // above.
  const double actor =
      9.0 / 4 * S[0] + 9.0 / 8 * (S[1] + S[2] + S[3]) - 11.0 / 12 * S[4] - 11.0 / 24 * S[5];
  EXPECT_NEAR(actor, -1.0, 1e-12);
  const ProblemOptions options = groupOptions(4, 1, 0, 0);
  RoundRobinData data;
  setVariable(data, 1, kFourPersons);
  EXPECT_NEAR(estimatePair(data, groupFactors(options), options.noReciprocity, 1, 1).estimates(1),
              actor, 1e-5);
}

TEST(Components, PairsOfVariablesFillLowerTriangleAndFullActorPartner) {
  // Variable 2 repeats variable 1, variable 3 is constant.
  const ProblemOptions options = groupOptions(4, 3, 0, 0);
  RoundRobinData data;
  setVariable(data, 1, kFourPersons);
  setVariable(data, 2, kFourPersons);
  setVariable(data, 3, testing::ScoreTable(4, std::vector<double>(4, 6.0)));
  const GroupSizeFactors factors = groupFactors(options);
  const GroupComponents components = estimateComponents(data, factors, options.noReciprocity);

  const PairEstimates crossed = estimatePair(data, factors, options.noReciprocity, 2, 1);
  // One call for the pair (2, 1) fills both orders: estimate 2 goes to (2, 1) and estimate 3 to
  // (1, 2). Equality is exact because both routes must do the same arithmetic.
  EXPECT_EQ(components.actorPartner(2, 1), crossed.estimates(2));
  EXPECT_EQ(components.actorPartner(1, 2), crossed.estimates(3));
  EXPECT_NEAR(components.actorActor(2, 1), -1.0, 1e-5);
  EXPECT_NEAR(components.dyadicReciprocity(2, 1), 31.0 / 12, 1e-5);
  EXPECT_NEAR(components.actorPartner(2, 1), -17.0 / 24, 1e-5);
  EXPECT_EQ(components.actorActor(1, 2), 0.0f);  // upper triangle left to the caller
  EXPECT_EQ(components.diagonalActorPartner(1),
            estimatePair(data, factors, false, 1, 1).estimates(2));
  // Row 3 stays within the lower triangle for every w, so these zeros come from the constant
  // scores, not from unfilled cells.
  for (int w = 1; w <= 3; ++w) {
    EXPECT_EQ(components.actorActor(3, w), 0.0f) << w;
    EXPECT_EQ(components.relationship(3, w), 0.0f) << w;
    EXPECT_EQ(components.actorPartner(3, w), 0.0f) << w;
    EXPECT_EQ(components.actorPartner(w, 3), 0.0f) << w;
  }
}

}  // namespace
}  // namespace kolvan
