// The planner with --estimator reml: one pooled likelihood fit of each study's observed ratings.
// Its estimates are unbiased where the true values lie inside the region (complete data and
// ratings missing at random), the standard errors match the spread of the estimates, and the
// tests hold their level; the command line keeps the likelihood tests and the moment tests apart.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/PlanSimulation.h"
#include "driver/PlanCommandLine.h"
#include "report/plan/PlanJson.h"

namespace kolvan {
namespace {

PlanRequest remlRequest(const PopulationVariable& variable, double missingRate, int groups,
                        int persons, int replications) {
  PlanRequest request;
  request.population.variables = {variable};
  request.population.missingRate = missingRate;
  request.groupCounts = {groups};
  request.groupSizes = {persons};
  request.estimator = PlanEstimator::Reml;
  request.tests = {PlanTest::Reml};
  request.replications = replications;
  request.seed = 20270104;
  return request;
}

// Variances 0.5, 0.3, 1 with correlations 0.3: every true value inside the region.
TEST(PlanReml, EstimatesAreUnbiasedWithAndWithoutMissingRatings) {
  const PopulationVariable inside{0.5, 0.3, 1.0, 0.3, 0.3, 0.2};
  for (const double missingRate : {0.0, 0.1}) {
    SCOPED_TRACE(missingRate);
    const int R = 600;
    const PlanResults results = simulatePlan(remlRequest(inside, missingRate, 10, 6, R), 2);
    const PlanDesignResult& design = results.designs[0];
    ASSERT_EQ(design.analysedReplications, R);
    for (std::size_t c = 0; c < results.components.size(); ++c) {
      SCOPED_TRACE(results.components[c].name);
      const PlanComponentSummary& summary = design.components[c];
      const double monteCarloError = summary.empiricalSd / std::sqrt(double(R));
      EXPECT_LT(std::abs(summary.bias), 4.0 * monteCarloError);
      const PlanTestSummary& test = summary.tests[0];
      ASSERT_TRUE(test.meanStandardError && test.coverage);
      // The expected information's standard errors describe the spread (the sample SD of 600
      // estimates is within about 6 percent of the true spread at 2 standard errors).
      EXPECT_NEAR(*test.meanStandardError, summary.empiricalSd, 0.12 * summary.empiricalSd);
      EXPECT_NEAR(*test.coverage, 0.95, 0.04);
    }
  }
}

// A true actor variance of 0 beside a partner variance: the likelihood ratio with the mixture
// 1/2 chi2(1) + 1/2 chi2(2) keeps its level (about 0.035 at alpha 0.05: slightly conservative),
// and the z test of a zero reciprocity covariance holds alpha.
TEST(PlanReml, TestsOfZeroComponentsKeepTheirLevel) {
  const PopulationVariable zeroActor{0.0, 0.3, 1.0, 0.0, 0.0, 0.0};
  const int R = 1000;
  const PlanResults results = simulatePlan(remlRequest(zeroActor, 0.0, 10, 6, R), 2);
  const PlanDesignResult& design = results.designs[0];
  const auto rate = [&](int c) { return *design.components[std::size_t(c)].tests[0].power; };
  const double alpha = 0.05;
  const double error = std::sqrt(alpha * (1 - alpha) / R);
  EXPECT_EQ(results.components[0].name, "actor variance");
  EXPECT_LT(rate(0), alpha + 3 * error);
  EXPECT_GT(rate(0), 0.01);
  EXPECT_EQ(results.components[4].name, "dyadic reciprocity covariance");
  EXPECT_NEAR(rate(4), alpha, 4 * error);
  // The partner variance of 0.3 is found in nearly every study.
  EXPECT_GT(rate(1), 0.95);
}

// The same numbers for any number of threads, and the estimator read back from the JSON that
// `kolvan plan merge` joins.
TEST(PlanReml, ResultsDoNotDependOnThreadsAndTheJsonKeepsTheEstimator) {
  const PlanRequest request = remlRequest({0.2, 0.3, 1.0, 0.2, 0.2, 0.0}, 0.1, 5, 5, 60);
  const std::string one = planJsonText(simulatePlan(request, 1), "test");
  EXPECT_EQ(planJsonText(simulatePlan(request, 3), "test"), one);
  const PlanResults back = planFromJsonText(one);
  EXPECT_EQ(back.request.estimator, PlanEstimator::Reml);
  EXPECT_EQ(back.request.tests, std::vector<PlanTest>{PlanTest::Reml});
  EXPECT_EQ(planJsonText(back, "test"), one);
}

TEST(PlanReml, TheLikelihoodTestsGoWithTheirEstimator) {
  const std::vector<std::string> base{
      "--actor-variance", "0.2", "--relationship-variance", "1", "--groups", "5", "--persons", "6"};
  const auto parse = [&](std::vector<std::string> more) {
    std::vector<std::string> arguments = base;
    arguments.insert(arguments.end(), more.begin(), more.end());
    return parsePlanCommandLine(arguments);
  };
  const PlanCommandLine reml = parse({"--estimator", "reml"});
  ASSERT_EQ(reml.action, PlanAction::Simulate) << reml.usageError;
  EXPECT_EQ(reml.request.estimator, PlanEstimator::Reml);
  EXPECT_EQ(reml.request.tests, std::vector<PlanTest>{PlanTest::Reml});
  EXPECT_EQ(parse({"--estimator", "reml", "--test", "all"}).request.tests,
            std::vector<PlanTest>{PlanTest::Reml});
  EXPECT_EQ(
      parse({"--test", "all"}).request.tests,
      (std::vector<PlanTest>{PlanTest::AcrossGroups, PlanTest::Jackknife, PlanTest::LashleyBond}));
  for (const std::vector<std::string>& refused :
       {std::vector<std::string>{"--estimator", "reml", "--test", "jackknife"},
        {"--test", "reml"},
        {"--estimator", "ml"}}) {
    const PlanCommandLine line = parse(refused);
    EXPECT_EQ(line.action, PlanAction::UsageError) << refused.back();
  }
}

}  // namespace
}  // namespace kolvan
