#pragma once
// What a planning run assumes and asks (the population, the grid of designs,
// the tests) and what it finds for each design: the records that the
// simulation fills and the planning outputs show.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/GroupComponents.h"

namespace kolvan {

inline constexpr int kMaxPlanVariables = 2;
inline constexpr int kMinPlanPersons = 4;
inline constexpr int kMaxPlanPersons = 45;
inline constexpr int kMaxPlanGroups = 1000;
// Every replication's estimates and outcomes are kept until its design is
// summarised: 100,000 replications of two variables and three tests take
// about 130 MB.
inline constexpr int kMaxPlanReplications = 100000;
inline constexpr long long kMaxPlanDesigns = 100000;
// A variance of the population is 0 or within these bounds. Scores are stored
// in single precision and the estimation sums squares and products of them:
// beyond 1e12 the sums of squared estimates overflow (infinite or undefined
// tests), below 1e-12 they underflow (tests lost that the same population in
// other units has).
inline constexpr double kLargestPlanVariance = 1e12;
inline constexpr double kSmallestPlanVariance = 1e-12;
inline constexpr const char* kPlanVarianceRange = "0 or from 1e-12 to 1e12";

// One variable of the assumed population, in squared units of the scores.
struct PopulationVariable {
  double actorVariance = 0.0;
  double partnerVariance = 0.0;
  double relationshipVariance = 0.0;
  double actorPartnerCorrelation = 0.0;  // of a person's actor and partner effects
  double reciprocityCorrelation = 0.0;   // of the two relationship effects of a dyad
  double groupMeanVariance = 0.0;        // of the groups' means around the grand mean

  bool operator==(const PopulationVariable&) const = default;
};

// The correlations between the effects of variables 1 and 2 (two variables only).
struct CrossCorrelations {
  double actorActor = 0.0;          // actor effect on 1 with actor effect on 2
  double partnerPartner = 0.0;      // partner on 1 with partner on 2
  double actorPartner = 0.0;        // actor on 1 with partner on 2
  double partnerActor = 0.0;        // partner on 1 with actor on 2
  double relationshipIntra = 0.0;   // g1(i,j) with g2(i,j)
  double relationshipInter = 0.0;   // g1(i,j) with g2(j,i)

  bool operator==(const CrossCorrelations&) const = default;
};

// Scores rounded to the whole numbers low..high (a rating scale).
struct RatingScale {
  int low = 1;
  int high = 7;
  bool operator==(const RatingScale&) const = default;
};

// 0, or from kSmallestPlanVariance to kLargestPlanVariance.
bool isPlanVariance(double value);

struct Population {
  std::vector<PopulationVariable> variables;  // 1 or 2
  CrossCorrelations cross;
  std::optional<RatingScale> scale;
  double missingRate = 0.0;  // share of ratings missing at random, 0 <= rate < 1

  bool operator==(const Population&) const = default;
};

// What is wrong with a population a plan cannot draw from faithfully, or an
// empty text: one or two variables, every variance (those the shares make
// included) isPlanVariance, correlations from -1 to 1, a missing rate from 0 to
// 0.5, a scale whose low end is below its high end.
std::string populationFault(const Population& population);

// The tests a plan can be made for.
enum class PlanTest {
  AcrossGroups,  // the t test of the pooled estimate across groups (df = groups - 1)
  Jackknife,     // the pooled jackknife test (complete groups of five or more)
  LashleyBond,   // each group's standard errors from its own estimates, pooled (df = sum n - 1)
  // The tests of the restricted maximum likelihood estimates (PlanEstimator::Reml alone): actor
  // and partner variances by the likelihood ratio (p from 1/2 chi2(q) + 1/2 chi2(q + 1), q the
  // other person effects in the model), the others by z = estimate / SE (the relationship
  // variance one-tailed); intervals estimate -+ 1.96 SE.
  Reml,
};
inline constexpr PlanTest kPlanTests[] = {PlanTest::AcrossGroups, PlanTest::Jackknife,
                                          PlanTest::LashleyBond, PlanTest::Reml};

// "across-groups", "jackknife", "lashley-bond", "reml".
const char* planTestName(PlanTest test);

// How the simulated studies are estimated: each group by the method of moments (the missing
// ratings by the incomplete-group estimator, as `--missing impute`) and pooled; or the groups'
// observed ratings by one pooled restricted maximum likelihood fit (as `kolvan table
// --estimator reml` fits them).
enum class PlanEstimator {
  Moments,
  Reml,
};

// "moments", "reml".
const char* planEstimatorName(PlanEstimator estimator);

struct PlanDesign {
  int groups = 0;
  int persons = 0;
  bool operator==(const PlanDesign&) const = default;
};

struct PlanRequest {
  Population population;
  std::vector<int> groupCounts;   // ascending
  std::vector<int> groupSizes;    // ascending
  std::vector<PlanTest> tests;
  PlanEstimator estimator = PlanEstimator::Moments;
  double alpha = 0.05;
  int replications = 2000;
  double targetPower = 0.8;
  std::uint64_t seed = 1;
  // --shard index/count: this run does the designs whose position in the grid
  // (groups outer, persons inner, from 0) is index - 1 modulo count.
  int shardIndex = 1;
  int shardCount = 1;

  // Every design of the grid, groups outer and group size inner.
  std::vector<PlanDesign> grid() const;
  // Whether this run (or shard) does the design at `position` of the grid.
  bool doesDesign(std::size_t position) const {
    return static_cast<int>(position % static_cast<std::size_t>(shardCount)) == shardIndex - 1;
  }
  bool operator==(const PlanRequest&) const = default;
};

// One quantity of the model: a variance or covariance component of a variable
// or of the pair of variables.
struct PlanComponent {
  std::string name;        // "actor variance", "actor-partner covariance (1,2)", ...
  bool isVariance = false;  // tested one-tailed, and may come out negative
  double trueValue = 0.0;
  // Where the engine keeps it: a ComponentKind and the (row, column) of its matrix.
  int kind = 0;
  int row = 1;
  int column = 1;
};

// What one test gives for a component over the replications of a design.
// Every rate is empty when the test does not apply to the design (the
// jackknife for groups under five persons, the tests across groups and the
// jackknife for a single group).
struct PlanTestSummary {
  PlanTest test = PlanTest::AcrossGroups;
  int testedReplications = 0;  // with a defined test statistic
  std::optional<double> power;           // share of the replications that reject at alpha
  std::optional<double> powerMonteCarloError;  // sqrt(power (1 - power) / replications)
  // Over the replications with a standard error: its mean, and the share of
  // the intervals estimate +- t(.975, df) standard error that hold the true
  // value. A Lashley-Bond standard error exists also where its test is not
  // made (a pooled variance at or below 0).
  std::optional<double> meanStandardError;
  std::optional<double> coverage;
  // The mean of the squared standard errors, each as its formula gives it
  // (the Lashley-Bond formulas can give a negative square from negative
  // estimates): for formulas that estimate the sampling variance without bias
  // it is near empiricalSd^2.
  std::optional<double> meanSquaredStandardError;
};

struct PlanComponentSummary {
  double meanEstimate = 0.0;
  double bias = 0.0;
  double empiricalSd = 0.0;
  std::optional<double> negativeRate;  // variances only
  std::vector<PlanTestSummary> tests;  // in the order of the request's tests
};

struct PlanDesignResult {
  PlanDesign design;
  int analysedReplications = 0;  // replications with at least one group estimated
  int lostGroups = 0;            // groups left with too few persons after the missing ratings
  std::vector<PlanComponentSummary> components;  // in the order of PlanResults::components
};

// The smallest design of the grid that reaches the target power for a
// component and test: fewest persons in all (groups times size), then fewest
// groups; empty when no design does.
struct PlanRecommendation {
  int component = 0;  // index in PlanResults::components
  PlanTest test = PlanTest::AcrossGroups;
  std::optional<PlanDesign> design;
  std::optional<double> power;
};

struct PlanResults {
  PlanRequest request;
  std::vector<PlanComponent> components;
  std::vector<PlanDesignResult> designs;  // in grid order: all of them, or one shard's
  std::vector<PlanRecommendation> recommendations;
};

// The components of the population, in the order the outputs list them.
std::vector<PlanComponent> planComponents(const Population& population);

// Fills results.recommendations from results.designs.
void recommendDesigns(PlanResults& results);

}  // namespace kolvan
