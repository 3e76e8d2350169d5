/*
 * Checks the jackknife sums J and the t values of a single round-robin group against exact
 * fractions and against limiting cases. The fixture estimates the components first and then runs
 * the jackknife, which compares its leave-out estimates with those components and writes its t
 * values into the same record. The free-standing tests follow the same order on a constant
 * variable and on a group without reciprocity.
 */
#include <gtest/gtest.h>

#include "GroupFixture.h"
#include "estimation/Components.h"
#include "estimation/Jackknife.h"

namespace kolvan {
namespace {

using testing::groupFactors;
using testing::groupOptions;
using testing::kFivePersons;
using testing::setVariable;

// The t value follows from the other two numbers as estimate / sqrt((n - 1) / n * J). For the
// actor row with n = 5 this is (-1/3) / sqrt(0.8 * 3.875) = -0.189.
struct Expected {
  int kind;
  double estimate;
  double J;
  double t;
};

// The five-person example with reciprocity: estimates, jackknife sums and t values.
const Expected kFive[] = {
    {kActor, -1.0 / 3, 31.0 / 8, -0.189},
    {kActorPartner, 1.0 / 30, 8207.0 / 1440, 0.016},
    {kPartner, -4.0 / 15, 343.0 / 90, -0.153},
    {kRelationship, 83.0 / 30, 1117.0 / 360, 1.756},
    {kDyadicReciprocity, 9.0 / 10, 513.0 / 40, 0.281},
};

class FivePersons : public ::testing::Test {
 protected:
  void run(int variables) {
    options = groupOptions(5, variables, 0, 1);
    factors = groupFactors(options);
    for (int v = 1; v <= variables; ++v) setVariable(data, v, kFivePersons);
    // The copy has to be taken before jackknifeTests, which turns the means of data into sums and
    // back.
    before = data;
    components = estimateComponents(data, factors, options.noReciprocity);
    sums = jackknifeTests(data, factors, options.noReciprocity, components);
  }
  ProblemOptions options;
  GroupSizeFactors factors;
  RoundRobinData data;
  RoundRobinData before;
  GroupComponents components;
  JackknifeSums sums{};
};

TEST_F(FivePersons, JackknifeSumsAndTValues) {
  run(1);
  for (const Expected& e : kFive) {
    EXPECT_NEAR(components.component(e.kind)(1, 1), e.estimate, 1e-5) << e.kind;
    // The sums are compared relative to their size, while t is known to three decimals and gets
    // half a unit of the last one.
    EXPECT_NEAR(sums[e.kind](1, 1), e.J, 1e-5 * e.J) << e.kind;
    EXPECT_NEAR(components.jackknifeT[e.kind](1, 1), e.t, 0.0005) << e.kind;
  }
}

TEST_F(FivePersons, MeansAreScaledBack) {
  run(1);
  // Multiplying and dividing in single precision need not return the same bits, so the means are
  // compared within 1e-6.
  EXPECT_NEAR(data.groupMeans(1), before.groupMeans(1), 1e-6);
  for (int p = 1; p <= 5; ++p) {
    EXPECT_NEAR(data.actorMeans(p, 1), before.actorMeans(p, 1), 1e-6) << p;
    EXPECT_NEAR(data.partnerMeans(p, 1), before.partnerMeans(p, 1), 1e-6) << p;
  }
}

TEST_F(FivePersons, PairsOfVariablesGiveSymmetricTMatrices) {
  // Variable 2 repeats variable 1: every pair has the single-variable values.
  run(2);
  for (const Expected& e : kFive) {
    const VariableMatrix& t = components.jackknifeT[e.kind];
    EXPECT_NEAR(t(2, 1), e.t, 0.0005) << e.kind;
    EXPECT_NEAR(t(2, 2), e.t, 0.0005) << e.kind;
    EXPECT_NEAR(sums[e.kind](2, 1), e.J, 1e-5 * e.J) << e.kind;
    // For actor-partner, (1, 2) and (2, 1) are two different covariances, so equality is demanded
    // of the other kinds alone.
    if (e.kind != kActorPartner) {
      EXPECT_EQ(t(1, 2), t(2, 1)) << e.kind;
    }
  }
  // partner-actor covariance of the pair, tested on its own
  EXPECT_NEAR(components.jackknifeT[kActorPartner](1, 2), 0.016, 0.0005);
  EXPECT_NEAR(sums[kActorPartner](1, 2), 8207.0 / 1440, 2e-3 / 16);
}

TEST(Jackknife, ConstantVariableGivesZeroT) {
  const ProblemOptions options = groupOptions(5, 1, 1, 1);
  const GroupSizeFactors factors = groupFactors(options);
  RoundRobinData data;
  // With every score at 4.0 the deviations from the means vanish, so estimates and leave-out
  // estimates agree. J may keep a rounding residue below 1e-7, but t must be exactly 0 and not a
  // quotient of two residues.
  setVariable(data, 1, testing::ScoreTable(5, std::vector<double>(5, 4.0)));
  GroupComponents components = estimateComponents(data, factors, options.noReciprocity);
  const JackknifeSums sums = jackknifeTests(data, factors, options.noReciprocity, components);
  for (int kind = 0; kind < kComponentKinds; ++kind) {
    EXPECT_EQ(components.jackknifeT[kind](1, 1), 0.0f) << kind;
    EXPECT_LT(sums[kind](1, 1), 1.0e-7f) << kind;
  }
}

TEST(Jackknife, WithoutReciprocityTheRelationshipCovarianceHasNoT) {
  const ProblemOptions options = groupOptions(5, 1, 1, 1);
  const GroupSizeFactors factors = groupFactors(options);
  RoundRobinData data;
  setVariable(data, 1, kFivePersons);
  GroupComponents components = estimateComponents(data, factors, options.noReciprocity);
  jackknifeTests(data, factors, options.noReciprocity, components);
  EXPECT_EQ(components.dyadicReciprocity(1, 1), 0.0f);
  EXPECT_EQ(components.jackknifeT[kDyadicReciprocity](1, 1), 0.0f);
  // Dropping reciprocity must not silence the other tests, so the relationship variance still
  // needs a t value.
  EXPECT_NE(components.jackknifeT[kRelationship](1, 1), 0.0f);
}

}  // namespace
}  // namespace kolvan
