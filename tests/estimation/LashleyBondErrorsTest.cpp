// Squared standard errors of a group's components and the tests built on them. The expected
// values are printed by tests/estimation/lashley_bond_reference.py, which computes the same
// formulas in exact fractions.
#include "estimation/LashleyBondErrors.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "numeric/StudentT.h"

namespace kolvan {
namespace {

// One group size with the components of two variables and of their pair, and the squared errors
// expected from them. The squared errors use the same structs as the components, so each field
// holds the squared error of the component of that name.
struct WorkedGroup {
  int n;
  VariableComponents first, second;
  CrossComponents cross;
  VariableComponents expectedFirst;  // squared errors of variable 1
  CrossComponents expectedCross;     // squared errors of the pair
};

// The reference script's groups, under the same values.
std::vector<WorkedGroup> workedGroups() {
  // The braces fill the fields by position: actor, partner, actor-partner, relationship,
  // reciprocity for a variable, and actor-actor, partner-partner, actor-partner, partner-actor,
  // intrapersonal, interpersonal for a pair. The second group has a negative actor variance, and
  // two of its expected pair errors are negative, so the formulas must hand such values on without
  // clamping them to 0.
  return {
      {5,
       {0.8, 0.5, 0.2, 1.1, -0.3},
       {0.6, 0.9, -0.1, 0.7, 0.25},
       {0.3, -0.2, 0.15, 0.05, 0.4, 0.1},
       {0.3939941798941799, 0.20932751322751322, 0.19858677248677248, 0.16821428571428571,
        0.16821428571428571},
       {0.21614148148148149, 0.19599333333333332, 0.27330814814814813, 0.14478962962962963,
        0.066500000000000004, 0.066500000000000004}},
      {12,
       {-0.4, 2.5, 0.75, 3, 1.2},
       {1.5, 0.35, 0.3, 2, -0.6},
       {-0.45, 0.6, 0.2, -0.3, 0.9, -0.5},
       {0.0038069838056680161, 1.1950377530364373, 0.028895445344129553, 0.18592105263157896,
        0.18592105263157896},
       {-0.006289968311106087, 0.15683759579145801, -0.0028534298495676257,
        0.40390874963761186, 0.05678982133881174, 0.05678982133881174}},
  };
}

void expectRelativelyNear(double expected, double actual, const char* what) {
  EXPECT_NEAR(actual, expected, 1e-12 * std::fabs(expected)) << what;
}

TEST(LashleyBondErrors, WorkedGroupsMatchTheReference) {
  for (const WorkedGroup& g : workedGroups()) {
    SCOPED_TRACE("n = " + std::to_string(g.n));
    const VariableComponents v = variableSquaredErrors(g.first, g.n);
    const VariableComponents& e = g.expectedFirst;
    expectRelativelyNear(e.actor, v.actor, "actor");
    expectRelativelyNear(e.partner, v.partner, "partner");
    expectRelativelyNear(e.actorPartner, v.actorPartner, "actor-partner");
    expectRelativelyNear(e.relationship, v.relationship, "relationship");
    expectRelativelyNear(e.reciprocity, v.reciprocity, "reciprocity");

    const CrossComponents c = crossSquaredErrors(g.first, g.second, g.cross, g.n);
    const CrossComponents& x = g.expectedCross;
    expectRelativelyNear(x.actorActor, c.actorActor, "actor-actor");
    expectRelativelyNear(x.partnerPartner, c.partnerPartner, "partner-partner");
    expectRelativelyNear(x.actorPartner, c.actorPartner, "actor 1 - partner 2");
    expectRelativelyNear(x.partnerActor, c.partnerActor, "partner 1 - actor 2");
    expectRelativelyNear(x.intrapersonal, c.intrapersonal, "intrapersonal");
    expectRelativelyNear(x.interpersonal, c.interpersonal, "interpersonal");
  }
}

// A pair of a variable with itself is the variable: the cross formulas must give the
// univariate ones (F = A, G = B, I = C, J = D, H = K = P).
TEST(LashleyBondErrors, PairOfAVariableWithItselfGivesTheUnivariateErrors) {
  // The sizes start at 4 because the divisor of the pair errors vanishes for a group of three.
  for (const int n : {4, 5, 12, 40}) {
    const VariableComponents v{0.8, 0.5, 0.2, 1.1, -0.3};
    // A variable has one actor-partner covariance, so it fills both the actor-partner and the
    // partner-actor place of the pair.
    const CrossComponents self{v.actor, v.partner, v.actorPartner, v.actorPartner,
                               v.relationship, v.reciprocity};
    const VariableComponents u = variableSquaredErrors(v, n);
    const CrossComponents c = crossSquaredErrors(v, v, self, n);
    SCOPED_TRACE(n);
    expectRelativelyNear(u.actor, c.actorActor, "actor");
    expectRelativelyNear(u.partner, c.partnerPartner, "partner");
    expectRelativelyNear(u.actorPartner, c.actorPartner, "actor-partner");
    expectRelativelyNear(u.relationship, c.intrapersonal, "relationship");
  }
}

// A component is a product of two scores, so scores times c give components times c^2 and squared
// errors times c^4. For c = 7 the actor variance goes from 0.8 to 39.2 and its squared error grows
// by 2401. The standard error grows by 49 like the estimate, so t must stay the same.
TEST(LashleyBondErrors, ScalingTheScoresScalesTheSquaredErrorsByTheFourthPower) {
  const VariableComponents v{0.8, 0.5, 0.2, 1.1, -0.3};
  for (const double c : {1e-3, 7.0, 1e3}) {
    const double c2 = c * c;
    const VariableComponents s{v.actor * c2, v.partner * c2, v.actorPartner * c2,
                               v.relationship * c2, v.reciprocity * c2};
    const VariableComponents a = variableSquaredErrors(v, 7), b = variableSquaredErrors(s, 7);
    expectRelativelyNear(a.actor * c2 * c2, b.actor, "actor");
    expectRelativelyNear(a.actorPartner * c2 * c2, b.actorPartner, "actor-partner");
    const ComponentTest ta = groupComponentTest(v.actor, a.actor, 7, {ComponentKindOfTest::Variance});
    const ComponentTest tb = groupComponentTest(s.actor, b.actor, 7, {ComponentKindOfTest::Variance});
    // The t values are optional and are dereferenced below, so a missing one has to end the test
    // here.
    ASSERT_TRUE(ta.defined() && tb.defined());
    EXPECT_NEAR(*tb.t, *ta.t, 1e-12 * std::fabs(*ta.t));
  }
}

TEST(LashleyBondErrors, GroupTestUsesNMinus1DegreesOfFreedomAndTheTailOfItsKind) {
  // The numbers are chosen to be followed by hand: sqrt(0.04) = 0.2, 0.8 / 0.2 = 4, and 5 - 1 = 4
  // degrees of freedom. A variance is tested against the upper tail alone.
  const ComponentTest variance =
      groupComponentTest(0.8, 0.04, 5, {ComponentKindOfTest::Variance});
  ASSERT_TRUE(variance.defined());
  EXPECT_DOUBLE_EQ(*variance.standardError, 0.2);
  EXPECT_DOUBLE_EQ(*variance.t, 4.0);
  EXPECT_EQ(variance.degreesOfFreedom, 4.0);
  EXPECT_DOUBLE_EQ(*variance.p, *upperTailPValue(4.0, 4.0));

  // A covariance can have either sign, so -0.8 gives t = -4 and a two-tailed p. The second
  // condition must be true here, since with false a covariance is refused because of the variances
  // of its pair.
  const ComponentTest covariance =
      groupComponentTest(-0.8, 0.04, 5, {ComponentKindOfTest::Covariance, true});
  ASSERT_TRUE(covariance.defined());
  EXPECT_DOUBLE_EQ(*covariance.t, -4.0);
  EXPECT_DOUBLE_EQ(*covariance.p, *twoTailedPValue(-4.0, 4.0));
}

TEST(LashleyBondErrors, UndefinedTestsSayWhy) {
  const double inf = INFINITY;
  // Each case breaks one condition of the test and names the reason that must be reported. An
  // estimate of exactly 0 is refused for a variance just as a negative one is, and an infinite
  // squared error stands for a group too small for the formula.
  struct Case {
    double estimate, squaredError;
    TestConditions conditions;
    const char* reason;
  } cases[] = {
      {0.0, 0.04, {ComponentKindOfTest::Variance}, "variance at or below 0"},
      {-0.5, 0.04, {ComponentKindOfTest::Variance}, "variance at or below 0"},
      {0.5, 0.04, {ComponentKindOfTest::Covariance, false}, "a variance of the pair at or below 0"},
      {0.5, 0.0, {ComponentKindOfTest::Covariance, true}, "squared standard error at or below 0"},
      {0.5, -0.01, {ComponentKindOfTest::Variance}, "squared standard error at or below 0"},
      {0.5, inf, {ComponentKindOfTest::Variance}, "standard error not defined for this group size"},
  };
  for (const Case& c : cases) {
    const ComponentTest test = groupComponentTest(c.estimate, c.squaredError, 6, c.conditions);
    EXPECT_FALSE(test.defined()) << c.reason;
    // An undefined test must leave the standard error and p empty too, so that no caller can print
    // half a result.
    EXPECT_FALSE(test.standardError || test.p) << c.reason;
    EXPECT_EQ(test.undefinedReason, c.reason);
  }
  // A group of three has no pair errors (their divisor vanishes).
  const VariableComponents v{0.8, 0.5, 0.2, 1.1, -0.3};
  const CrossComponents c = crossSquaredErrors(v, v, {}, 3);
  EXPECT_FALSE(std::isfinite(c.intrapersonal));
  // The non-finite error has to be turned away by the test itself and must not come out as a t of
  // 0.
  EXPECT_FALSE(groupComponentTest(0.1, c.intrapersonal, 3, {}).defined());
}

TEST(LashleyBondErrors, PooledOverUnequalGroupsWeightsByNMinus1) {
  const VariableComponents g5{0.8, 0.5, 0.2, 1.1, -0.3};
  const VariableComponents g12{-0.4, 2.5, 0.75, 3, 1.2};
  // The weights are 4, 11 and 7, so the estimate is (4 * 0.8 - 11 * 0.4 + 7 * 0.3) / 22 = 0.0409.
  // The squared errors are weighted by the squared weights: sqrt(16 * 0.39399 + 121 * 0.0038070 +
  // 49 * 0.05) / 22 = 0.13798. The degrees of freedom are the sum of the weights, 22.
  const std::array<GroupComponentError, 3> groups{{
      {g5.actor, variableSquaredErrors(g5, 5).actor, 5},
      {g12.actor, variableSquaredErrors(g12, 12).actor, 12},
      {0.3, 0.05, 8},
  }};
  const ComponentTest pooled = pooledComponentTest(groups, {ComponentKindOfTest::Variance});
  ASSERT_TRUE(pooled.defined()) << pooled.undefinedReason;
  expectRelativelyNear(0.040909090909090909, pooled.estimate, "estimate");
  expectRelativelyNear(0.13797945648077012, *pooled.standardError, "SE");
  expectRelativelyNear(0.29648682457879022, *pooled.t, "t");
  EXPECT_EQ(pooled.degreesOfFreedom, 22.0);

  // A pooled variance at or below 0 is not tested, whatever its groups' errors.
  const std::array<GroupComponentError, 2> negative{{{-0.2, 0.01, 5}, {0.1, 0.01, 6}}};
  EXPECT_EQ(pooledComponentTest(negative, {ComponentKindOfTest::Variance}).undefinedReason,
            "variance at or below 0");
}

}  // namespace
}  // namespace kolvan
