// The planner's simulation against what the model implies: rejection rates at
// alpha when a component is zero, unbiased moment estimates whose sampling
// variance the squared standard errors of the test across groups and of the
// Lashley-Bond test estimate, and power that rises with groups and group size.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "analysis/PlanSimulation.h"

namespace kolvan {
namespace {

PlanRequest requestFor(const Population& population, std::vector<int> groups,
                       std::vector<int> persons, int replications) {
  PlanRequest request;
  request.population = population;
  request.groupCounts = std::move(groups);
  request.groupSizes = std::move(persons);
  request.tests = {PlanTest::AcrossGroups, PlanTest::Jackknife, PlanTest::LashleyBond};
  request.replications = replications;
  request.seed = 20261215;
  return request;
}

Population oneVariable(double actor, double partner, double relationship, double actorPartnerR,
                       double reciprocityR) {
  Population population;
  population.variables.push_back({actor, partner, relationship, actorPartnerR, reciprocityR, 0.0});
  return population;
}

// Two variables whose sixteen components all differ.
Population twoDistinctVariables() {
  Population population;
  population.variables.push_back({0.4, 0.3, 0.6, 0.2, 0.3, 0.0});
  population.variables.push_back({0.3, 0.5, 0.4, -0.2, 0.1, 0.2});
  population.cross = {0.5, 0.3, -0.4, 0.1, 0.4, 0.1};
  return population;
}

int componentNamed(const PlanResults& results, const std::string& name) {
  for (std::size_t c = 0; c < results.components.size(); ++c)
    if (results.components[c].name == name) return static_cast<int>(c);
  ADD_FAILURE() << "no component " << name;
  return 0;
}

// One simulation serves the checks of bias and spread: 20 groups of 6, every
// component non-zero.
TEST(PlanSimulation, EstimatesAreUnbiasedAndTheirSpreadIsWhatTheTestsSay) {
  const double A = 0.3, B = 0.2, C = 0.5, apR = 0.4, recR = 0.3;
  const int R = 1500;
  const PlanResults results =
      simulatePlan(requestFor(oneVariable(A, B, C, apR, recR), {20}, {6}, R), 2);
  ASSERT_EQ(results.designs.size(), 1u);
  const PlanDesignResult& design = results.designs[0];
  EXPECT_EQ(design.analysedReplications, R);
  // True values derived by hand from the population.
  const struct {
    const char* name;
    double trueValue;
  } cases[] = {{"actor variance", A},
               {"partner variance", B},
               {"relationship variance", C},
               {"dyadic reciprocity covariance", recR * C},
               {"actor-partner covariance", apR * std::sqrt(A * B)}};
  for (const auto& expected : cases) {
    SCOPED_TRACE(expected.name);
    const int c = componentNamed(results, expected.name);
    EXPECT_DOUBLE_EQ(results.components[std::size_t(c)].trueValue, expected.trueValue);
    const PlanComponentSummary& summary = design.components[std::size_t(c)];
    const double sd = summary.empiricalSd;
    // Bias within four Monte Carlo errors of the mean.
    EXPECT_LT(std::abs(summary.bias), 4.0 * sd / std::sqrt(double(R)));
    // The test across groups estimates the spread from the groups of one study,
    // the Lashley-Bond test from each group's estimates: their mean standard
    // errors are near the spread over studies, their intervals cover near 95%.
    for (const std::size_t t : {0, 2}) {
      const PlanTestSummary& test = summary.tests[t];
      SCOPED_TRACE(planTestName(test.test));
      ASSERT_TRUE(test.meanStandardError && test.coverage);
      EXPECT_NEAR(*test.meanStandardError, sd, 0.08 * sd);
      EXPECT_NEAR(*test.coverage, 0.95, 0.025);
    }
    // The jackknife overstates the spread (a finding the documentation reports):
    // never below it, and its intervals cover more than 95%.
    const PlanTestSummary& jackknife = summary.tests[1];
    ASSERT_TRUE(jackknife.meanStandardError && jackknife.coverage);
    EXPECT_GT(*jackknife.meanStandardError, sd);
    EXPECT_GT(*jackknife.coverage, 0.95);
  }
}

// Components whose true value is 0, in 20 groups of 8: how often each test
// rejects them. Where a test is conservative the rate is bounded (a finding the
// documentation reports), where it is not the rate is alpha within four Monte
// Carlo errors. Variable 1 has no actor variance, so that its actor-partner
// covariance and its covariances with the actor effects of variable 2 are zero
// beside a zero variance; the pair's six covariances are zero beside positive
// variances.
TEST(PlanSimulation, RejectsAZeroComponentAtAlphaOrLessAsEachTestDoes) {
  Population population;
  population.variables.push_back({0.0, 0.3, 0.7, 0.0, 0.0, 0.0});
  population.variables.push_back({0.3, 0.3, 0.7, 0.0, 0.0, 0.0});
  const int R = 4000;
  const double alpha = 0.05;
  auto monteCarloError = [&](double rate) { return std::sqrt(rate * (1 - rate) / R); };
  const PlanResults results = simulatePlan(requestFor(population, {20}, {8}, R), 2);
  enum Kind { ZeroVariance, BesideZeroVariance, BesidePositiveVariances };
  const struct {
    const char* name;
    Kind kind;
  } zeros[] = {
      {"actor variance (1)", ZeroVariance},
      {"actor-partner covariance (1)", BesideZeroVariance},
      {"actor-actor covariance (1,2)", BesideZeroVariance},
      {"actor-partner covariance (1,2)", BesideZeroVariance},
      {"dyadic reciprocity covariance (1)", BesidePositiveVariances},
      {"actor-partner covariance (2)", BesidePositiveVariances},
      {"dyadic reciprocity covariance (2)", BesidePositiveVariances},
      {"partner-partner covariance (1,2)", BesidePositiveVariances},
      {"partner-actor covariance (1,2)", BesidePositiveVariances},
      {"intrapersonal relationship covariance (1,2)", BesidePositiveVariances},
      {"interpersonal relationship covariance (1,2)", BesidePositiveVariances},
  };
  for (const auto& zero : zeros) {
    const int c = componentNamed(results, zero.name);
    ASSERT_EQ(results.components[std::size_t(c)].trueValue, 0.0);
    const PlanComponentSummary& summary = results.designs[0].components[std::size_t(c)];
    for (const PlanTestSummary& test : summary.tests) {
      SCOPED_TRACE(std::string(zero.name) + ", " + planTestName(test.test));
      ASSERT_TRUE(test.power && test.powerMonteCarloError);
      const double rate = *test.power;
      EXPECT_NEAR(*test.powerMonteCarloError, monteCarloError(rate), 1e-15);
      switch (test.test) {
        case PlanTest::Jackknife:  // strongly conservative
          EXPECT_LT(rate, alpha / 4);
          break;
        case PlanTest::AcrossGroups:
          // One-tailed on the skewed estimates of a zero variance: conservative.
          if (zero.kind == ZeroVariance)
            EXPECT_LT(rate, alpha);
          else
            EXPECT_NEAR(rate, alpha, 4 * monteCarloError(alpha));
          break;
        case PlanTest::LashleyBond:
          // A variance, and a covariance of a variance, are tested only where the
          // pooled variance is above 0: about half the studies when it is 0.
          if (zero.kind == ZeroVariance)
            EXPECT_LT(rate, alpha);
          else if (zero.kind == BesideZeroVariance)
            EXPECT_NEAR(rate, alpha / 2, 4 * monteCarloError(alpha / 2));
          else
            EXPECT_NEAR(rate, alpha, 4 * monteCarloError(alpha));
          break;
        case PlanTest::Reml:  // a test of --estimator reml, not planned here
          ADD_FAILURE();
          break;
      }
    }
  }
  // A zero variance: the estimates are negative about half the time.
  const PlanComponentSummary& actor =
      results.designs[0].components[std::size_t(componentNamed(results, "actor variance (1)"))];
  ASSERT_TRUE(actor.negativeRate);
  EXPECT_GT(*actor.negativeRate, 0.3);
  EXPECT_LT(*actor.negativeRate, 0.7);
}

// The squared standard errors of the test across groups (equal groups) and of
// the Lashley-Bond formulas, evaluated at each study's estimates, are unbiased
// estimates of the sampling variance of the pooled estimates: over the studies
// their mean agrees with the variance of the estimates. The tolerance is four
// standard errors of that variance, sqrt(2 / (R - 1)) of it for near-normal
// estimates; every component of two variables differs from the others, so that
// a standard error given to another component shows.
TEST(PlanSimulation, SquaredStandardErrorsAverageToTheSamplingVariance) {
  const Population population = twoDistinctVariables();
  const int R = 8000;
  PlanRequest request = requestFor(population, {10}, {6}, R);
  request.tests = {PlanTest::AcrossGroups, PlanTest::LashleyBond};
  const PlanResults results = simulatePlan(request, 2);
  const double tolerance = 4.0 * std::sqrt(2.0 / (R - 1));
  for (std::size_t c = 0; c < results.components.size(); ++c) {
    const PlanComponentSummary& summary = results.designs[0].components[c];
    const double variance = summary.empiricalSd * summary.empiricalSd;
    for (const PlanTestSummary& test : summary.tests) {
      SCOPED_TRACE(results.components[c].name + ", " + planTestName(test.test));
      ASSERT_TRUE(test.meanSquaredStandardError);
      EXPECT_NEAR(*test.meanSquaredStandardError / variance, 1.0, tolerance);
    }
  }
}

TEST(PlanSimulation, PowerRisesWithGroupsAndGroupSize) {
  const std::vector<int> groups = {4, 8, 16};
  const std::vector<int> persons = {5, 8};
  const PlanResults results =
      simulatePlan(requestFor(oneVariable(0.15, 0.1, 0.75, 0.0, 0.3), groups, persons, 400), 2);
  ASSERT_EQ(results.designs.size(), 6u);
  auto power = [&](std::size_t g, std::size_t p, int c, std::size_t t) {
    const PlanDesignResult& design = results.designs[g * persons.size() + p];
    EXPECT_EQ(design.design.groups, groups[g]);
    EXPECT_EQ(design.design.persons, persons[p]);
    return *design.components[std::size_t(c)].tests[t].power;
  };
  for (const char* name : {"actor variance", "dyadic reciprocity covariance"}) {
    const int c = componentNamed(results, name);
    // The jackknife's power stays at 0 in the smallest designs: rising, or level at 0.
    for (std::size_t t = 0; t < results.request.tests.size(); ++t) {
      SCOPED_TRACE(std::string(name) + " " + planTestName(results.request.tests[t]));
      auto rises = [](double lower, double higher) { return higher > lower || higher == 0.0; };
      for (std::size_t p = 0; p < persons.size(); ++p)
        for (std::size_t g = 1; g < groups.size(); ++g)
          EXPECT_PRED2(rises, power(g - 1, p, c, t), power(g, p, c, t));
      for (std::size_t g = 0; g < groups.size(); ++g)
        EXPECT_PRED2(rises, power(g, 0, c, t), power(g, 1, c, t));
    }
    EXPECT_GT(power(2, 1, c, 1), 0.5);
  }
  // The smallest design reaching 0.8: fewest persons in all.
  for (const PlanRecommendation& recommendation : results.recommendations) {
    if (!recommendation.design) continue;
    EXPECT_GE(*recommendation.power, 0.8);
    for (const PlanDesignResult& design : results.designs) {
      const auto& test = design.components[std::size_t(recommendation.component)]
                             .tests[std::size_t(recommendation.test)];
      if (*test.power >= 0.8) {
        EXPECT_LE(recommendation.design->groups * recommendation.design->persons,
                  design.design.groups * design.design.persons);
      }
    }
  }
}

// Two variables: each cross component comes out where the population put it,
// which pins down which effect the generator correlates with which.
TEST(PlanSimulation, CrossComponentsOfTwoVariablesAreUnbiased) {
  const Population population = twoDistinctVariables();
  const int R = 600;
  PlanRequest request = requestFor(population, {15}, {7}, R);
  request.tests = {PlanTest::AcrossGroups};
  const PlanResults results = simulatePlan(request, 2);
  ASSERT_EQ(results.components.size(), 16u);
  for (std::size_t c = 0; c < results.components.size(); ++c) {
    SCOPED_TRACE(results.components[c].name);
    const PlanComponentSummary& summary = results.designs[0].components[c];
    EXPECT_LT(std::abs(summary.bias), 4.0 * summary.empiricalSd / std::sqrt(double(R)));
  }
  const auto trueValue = [&](const char* name) {
    return results.components[std::size_t(componentNamed(results, name))].trueValue;
  };
  // actor 1 with partner 2 is -0.4 sqrt(0.4 * 0.5); partner 1 with actor 2 is 0.1 sqrt(0.3 * 0.3).
  EXPECT_DOUBLE_EQ(trueValue("actor-partner covariance (1,2)"), -0.4 * std::sqrt(0.2));
  EXPECT_DOUBLE_EQ(trueValue("partner-actor covariance (1,2)"), 0.1 * 0.3);
  EXPECT_DOUBLE_EQ(trueValue("interpersonal relationship covariance (1,2)"),
                   0.1 * std::sqrt(0.6 * 0.4));
}

// The same seed draws the same standard deviates whatever the unit: at both
// bounds of the variances the rates are those of the population in its own
// unit (to a replication that float rounding may tip over a critical value),
// the estimates and standard errors scaled by the unit factor.
TEST(PlanSimulation, ResultsAreTheSameInAnyUnitWithinTheBounds) {
  Population base;
  base.variables.push_back({1.0, 2.0, 5.0, 0.3, 0.4, 0.0});
  base.variables.push_back({3.0, 1.0, 4.0, -0.2, 0.2, 0.0});
  base.cross = {0.5, 0.3, -0.2, 0.1, 0.4, 0.1};
  const int R = 200;
  const PlanResults reference = simulatePlan(requestFor(base, {3, 8}, {5}, R), 2);
  for (const double c : {1e-12, 2e11}) {  // the smallest variance to 1e-12, the largest to 1e12
    SCOPED_TRACE(c);
    Population scaled = base;
    for (PopulationVariable& v : scaled.variables) {
      v.actorVariance *= c;
      v.partnerVariance *= c;
      v.relationshipVariance *= c;
    }
    const PlanResults results = simulatePlan(requestFor(scaled, {3, 8}, {5}, R), 2);
    for (std::size_t d = 0; d < reference.designs.size(); ++d) {
      for (std::size_t k = 0; k < reference.components.size(); ++k) {
        SCOPED_TRACE(reference.components[k].name);
        const PlanComponentSummary& want = reference.designs[d].components[k];
        const PlanComponentSummary& got = results.designs[d].components[k];
        EXPECT_NEAR(got.meanEstimate / c, want.meanEstimate, 1e-5 * want.empiricalSd);
        EXPECT_NEAR(got.empiricalSd / c, want.empiricalSd, 1e-5 * want.empiricalSd);
        for (std::size_t t = 0; t < want.tests.size(); ++t) {
          SCOPED_TRACE(planTestName(want.tests[t].test));
          ASSERT_EQ(got.tests[t].power.has_value(), want.tests[t].power.has_value());
          if (!want.tests[t].power) continue;
          EXPECT_NEAR(*got.tests[t].power, *want.tests[t].power, 1.0 / R + 1e-12);
          EXPECT_NEAR(*got.tests[t].coverage, *want.tests[t].coverage, 1.0 / R + 1e-12);
          EXPECT_NEAR(*got.tests[t].meanStandardError / c, *want.tests[t].meanStandardError,
                      1e-4 * *want.tests[t].meanStandardError);
        }
      }
    }
  }
}

TEST(PlanSimulation, TestsThatDoNotApplyToADesignHaveNoRates) {
  // The jackknife needs five persons; the test across groups two groups; the
  // Lashley-Bond test any group of four or more (df = n - 1 for one group).
  const PlanResults results =
      simulatePlan(requestFor(oneVariable(0.2, 0.2, 0.6, 0.0, 0.0), {1, 2}, {4, 5}, 20), 1);
  ASSERT_EQ(results.designs.size(), 4u);
  const auto tests = [&](std::size_t d) { return results.designs[d].components[0].tests; };
  EXPECT_FALSE(tests(0)[0].power);  // 1 group of 4
  EXPECT_FALSE(tests(0)[1].power);
  EXPECT_FALSE(tests(1)[0].power);  // 1 group of 5: no test across groups ...
  EXPECT_TRUE(tests(1)[1].power);   // ... but a jackknife (df = N - G = 4)
  EXPECT_TRUE(tests(2)[0].power);   // 2 groups of 4: across groups only
  EXPECT_FALSE(tests(2)[1].power);
  EXPECT_TRUE(tests(3)[0].power && tests(3)[1].power);
  for (std::size_t d = 0; d < 4; ++d) EXPECT_TRUE(tests(d)[2].power && tests(d)[2].coverage);
}

TEST(PlanSimulation, RefusesCorrelationsThatCannotHoldTogether) {
  Population population;
  population.variables.push_back({0.4, 0.3, 0.6, 0.9, 0.3, 0.0});
  population.variables.push_back({0.3, 0.5, 0.4, 0.9, 0.1, 0.0});
  population.cross = {0.9, 0.9, -0.9, 0.0, 0.0, 0.0};
  EXPECT_THROW(simulatePlan(requestFor(population, {2}, {4}, 1), 1), std::invalid_argument);
  // A zero variance with its correlations is fine.
  EXPECT_NO_THROW(simulatePlan(requestFor(oneVariable(0.0, 0.0, 1.0, 0.5, 1.0), {2}, {4}, 2), 1));
}

TEST(PlanSimulation, MissingRatingsAreEstimatedAndRoundedScoresStayOnTheScale) {
  Population population = oneVariable(0.5, 0.3, 1.2, 0.2, 0.3);
  population.missingRate = 0.15;
  population.scale = RatingScale{1, 7};
  const PlanResults results = simulatePlan(requestFor(population, {8}, {6}, 200), 2);
  const PlanDesignResult& design = results.designs[0];
  EXPECT_EQ(design.analysedReplications, 200);
  for (const PlanComponentSummary& summary : design.components) {
    EXPECT_TRUE(std::isfinite(summary.meanEstimate));
    EXPECT_GT(summary.empiricalSd, 0.0);
    for (const PlanTestSummary& test : summary.tests) EXPECT_TRUE(test.power);
  }
}

}  // namespace
}  // namespace kolvan
