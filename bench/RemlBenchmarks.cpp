// Restricted maximum likelihood estimates.
//
// BM_RemlLargestTable: the pooled fit and every group's own fit (with the likelihood-ratio tests)
// of the largest table of two variables (200 groups of 45 persons, 5 percent of the values
// missing, scores 1..9), beside BM_MomentsLargestTable, the whole `kolvan table --missing impute
// --multivariate` run of the same table. The goal: the first at most 10 times the second.
//
// BM_RemlLargestModelTable and BM_MomentsLargestModelTable: the same on a table of the same
// shape drawn from the model with person variances well above 0 (the uniform scores of the first
// table have person variances 0, so that many fits end on the boundary).
//
// BM_RemlRunLargestTable and BM_RemlRunLargestModelTable: the whole `kolvan table --estimator
// reml --multivariate` run of each table (reading, the moment listing, the likelihood estimates
// of each variable with their likelihood-ratio tests and of the pair), beside the moment runs.
//
// BM_RemlPersonPredictionsLargestModelTable: the predictions of every person's effects of the
// first variable of the model table under its pooled fit (fitted once, outside the timing), the
// part of the run above that goes to self ratings and personality variables.
//
// BM_RemlBiasBesideImputation: 500 studies of 10 groups of 8 persons drawn from a known
// population, 10 percent of the ratings missing at random; the counters are the mean estimate
// divided by the true value of each component, for the pooled likelihood estimates (reml_*) and
// for the imputation's moment estimates averaged over the groups (impute_*).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ProblemGenerator.h"
#include "TableRunTiming.h"
#include "WholeRunTiming.h"
#include "driver/RunDriver.h"
#include "driver/TableRun.h"
#include "estimation/IncompleteGroup.h"
#include "estimation/RemlFit.h"
#include "estimation/RemlPersonPredictions.h"
#include "input/SimulatedGroups.h"

namespace kolvan {
namespace {

namespace fs = std::filesystem;

constexpr bench::TableSize kLargestPair{
    .groups = 200, .persons = 45, .variables = 2, .missingShare = 0.05};

// The groups of a long table "group,actor,partner,V1,V2" with empty cells for missing values.
std::vector<RemlGroupData> groupsOfTable(const std::string& text, int persons) {
  std::vector<RemlGroupData> groups;
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
      const std::size_t comma = line.find(',', start);
      fields.push_back(line.substr(start, comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    const std::size_t group = std::stoul(fields[0]);
    if (groups.size() < group) groups.resize(group, RemlGroupData{persons, {}});
    RemlRating rating;
    rating.actor = std::stoi(fields[1]);
    rating.partner = std::stoi(fields[2]);
    for (std::size_t v = 0; v < 2; ++v)
      if (!fields[3 + v].empty()) rating.values[v] = std::stod(fields[3 + v]);
    if (rating.values[0] || rating.values[1]) groups[group - 1].ratings.push_back(rating);
  }
  return groups;
}

// Two variables with person variances well above 0 and cross correlations, scores with two
// decimals, 5 percent of the cells missing (both values of a rating).
std::string modelTableText(const bench::TableSize& size) {
  Population population;
  PopulationVariable first;
  first.actorVariance = 1.0;
  first.partnerVariance = 0.6;
  first.relationshipVariance = 2.0;
  first.actorPartnerCorrelation = 0.3;
  first.reciprocityCorrelation = 0.3;
  first.groupMeanVariance = 0.3;
  PopulationVariable second = first;
  second.actorVariance = 0.8;
  second.partnerVariance = 1.0;
  second.reciprocityCorrelation = 0.2;
  population.variables = {first, second};
  population.cross = {0.5, 0.4, 0.2, 0.1, 0.4, 0.2};
  population.missingRate = size.missingShare;
  const PopulationSampler sampler(population);
  auto data = std::make_unique<RoundRobinData>();
  MissingCells missing;
  std::string text = "group,actor,partner,V1,V2\n";
  char cell[64];
  for (int g = 1; g <= size.groups; ++g) {
    PlanEngine engine = replicationEngine(size.seed, PlanDesign{size.groups, size.persons}, g);
    sampler.drawGroup(engine, size.persons, *data, missing);
    for (int a = 1; a <= size.persons; ++a)
      for (int p = 1; p <= size.persons; ++p) {
        if (a == p) continue;
        if (missing.isMissing(a, p))
          std::snprintf(cell, sizeof cell, "%d,%d,%d,,\n", g, a, p);
        else
          std::snprintf(cell, sizeof cell, "%d,%d,%d,%.2f,%.2f\n", g, a, p,
                        5.0 + double(data->scores(a, p, 1)), 5.0 + double(data->scores(a, p, 2)));
        text += cell;
      }
  }
  return text;
}

void timeRemlRun(benchmark::State& state, const std::string& table) {
  const std::vector<RemlGroupData> groups = groupsOfTable(table, kLargestPair.persons);
  RemlOptions options;
  options.threads = static_cast<int>(state.range(0));
  int failures = 0;
  int iterations = 0;
  for (auto _ : state) {
    const RemlStudyFit fit = fitRemlStudy(groups, 2, options);
    failures = 0;
    iterations = fit.pooled.iterations;
    for (const RemlGroupOutcome& group : fit.groups) failures += group.fit ? 0 : 1;
    benchmark::DoNotOptimize(fit);
  }
  state.counters["groups_without_fit"] = failures;
  state.counters["pooled_iterations"] = iterations;
}

void BM_RemlLargestTable(benchmark::State& state) {
  timeRemlRun(state, bench::longTableText(kLargestPair));
}
BENCHMARK(BM_RemlLargestTable)->Apply(bench::timeLargeWholeRun);

void BM_RemlLargestModelTable(benchmark::State& state) {
  timeRemlRun(state, modelTableText(kLargestPair));
}
BENCHMARK(BM_RemlLargestModelTable)->Apply(bench::timeLargeWholeRun);

void timeTableRun(benchmark::State& state, const std::string& table, TableEstimator estimator) {
  TableOptions options;
  options.multivariate = true;
  options.missingRatings = MissingRatings::Impute;
  options.estimator = estimator;
  bench::timeTableRuns(state, table, options);
}

void BM_MomentsLargestTable(benchmark::State& state) {
  timeTableRun(state, bench::longTableText(kLargestPair), TableEstimator::Moments);
}
BENCHMARK(BM_MomentsLargestTable)->Apply(bench::timeLargeWholeRun);

void BM_MomentsLargestModelTable(benchmark::State& state) {
  timeTableRun(state, modelTableText(kLargestPair), TableEstimator::Moments);
}
BENCHMARK(BM_MomentsLargestModelTable)->Apply(bench::timeLargeWholeRun);

void BM_RemlRunLargestTable(benchmark::State& state) {
  timeTableRun(state, bench::longTableText(kLargestPair), TableEstimator::Reml);
}
BENCHMARK(BM_RemlRunLargestTable)->Apply(bench::timeLargeWholeRun);

void BM_RemlRunLargestModelTable(benchmark::State& state) {
  timeTableRun(state, modelTableText(kLargestPair), TableEstimator::Reml);
}
BENCHMARK(BM_RemlRunLargestModelTable)->Apply(bench::timeLargeWholeRun);

void BM_RemlPersonPredictionsLargestModelTable(benchmark::State& state) {
  std::vector<RemlGroupData> groups = groupsOfTable(modelTableText(kLargestPair), 45);
  for (RemlGroupData& group : groups) {
    std::erase_if(group.ratings, [](const RemlRating& r) { return !r.values[0]; });
    for (RemlRating& rating : group.ratings) rating.values[1].reset();
  }
  RemlOptions options;
  options.likelihoodRatioTests = false;
  const RemlFitResult pooled = fitRemlPooled(groups, 1, options);
  for (auto _ : state)
    for (const RemlGroupData& group : groups)
      benchmark::DoNotOptimize(
          predictPersonEffects(group, 1, pooled.personCovariance, pooled.relationshipCovariance));
}
BENCHMARK(BM_RemlPersonPredictionsLargestModelTable)->Unit(benchmark::kMillisecond);

// The population of the bias table.
Population biasPopulation() {
  Population population;
  PopulationVariable v;
  v.actorVariance = 1.0;
  v.partnerVariance = 1.0;
  v.relationshipVariance = 2.0;
  v.actorPartnerCorrelation = 0.4;
  v.reciprocityCorrelation = 0.4;
  v.groupMeanVariance = 0.5;
  population.variables = {v};
  population.missingRate = 0.10;
  return population;
}

void BM_RemlBiasBesideImputation(benchmark::State& state) {
  const Population population = biasPopulation();
  const PopulationVariable& truth = population.variables[0];
  const double trueValues[5] = {
      truth.actorVariance, truth.partnerVariance, truth.relationshipVariance,
      truth.actorPartnerCorrelation * std::sqrt(truth.actorVariance * truth.partnerVariance),
      truth.reciprocityCorrelation * truth.relationshipVariance};
  const PopulationSampler sampler(population);
  constexpr int kReplications = 500;
  constexpr int kGroups = 10;
  constexpr int kPersons = 8;
  RemlOptions options;
  options.likelihoodRatioTests = false;
  double remlSums[5] = {};
  double imputeSums[5] = {};
  int fitted = 0;
  for (auto _ : state) {
    std::fill(std::begin(remlSums), std::end(remlSums), 0.0);
    std::fill(std::begin(imputeSums), std::end(imputeSums), 0.0);
    fitted = 0;
    auto data = std::make_unique<RoundRobinData>();
    MissingCells missing;
    for (int r = 0; r < kReplications; ++r) {
      PlanEngine engine = replicationEngine(20261216, PlanDesign{kGroups, kPersons}, r);
      std::vector<RemlGroupData> groups;
      double impute[5] = {};
      int imputed = 0;
      for (int g = 0; g < kGroups; ++g) {
        sampler.drawGroup(engine, kPersons, *data, missing);
        RemlGroupData group{kPersons, {}};
        RatingTable table(kPersons);
        for (int i = 1; i <= kPersons; ++i)
          for (int j = 1; j <= kPersons; ++j) {
            if (i == j || missing.isMissing(i, j)) continue;
            const double x = data->scores(i, j, 1);
            RemlRating rating;
            rating.actor = i;
            rating.partner = j;
            rating.values[0] = x;
            group.ratings.push_back(rating);
            table(i, j) = x;
          }
        groups.push_back(group);
        const IncompleteGroupEstimate estimate = estimateIncompleteGroup({table}, 1);
        if (estimate.excluded) continue;
        const IncompleteGroupComponents& c = estimate.components;
        const double values[5] = {c.actorActor(1, 1), c.partnerPartner(1, 1),
                                  c.relationshipIntra(1, 1), c.actorPartner(1, 1),
                                  c.relationshipInter(1, 1)};
        for (int k = 0; k < 5; ++k) impute[k] += values[k];
        ++imputed;
      }
      try {
        const RemlFitResult fit = fitRemlPooled(groups, 1, options);
        const RemlComponentKind kinds[5] = {
            RemlComponentKind::ActorVariance, RemlComponentKind::PartnerVariance,
            RemlComponentKind::RelationshipVariance, RemlComponentKind::ActorPartnerCovariance,
            RemlComponentKind::ReciprocityCovariance};
        for (int k = 0; k < 5; ++k) remlSums[k] += fit.component(kinds[k]).estimate;
        for (int k = 0; k < 5; ++k) imputeSums[k] += impute[k] / imputed;
        ++fitted;
      } catch (const RemlError&) {
      }
    }
  }
  const char* names[5] = {"actor", "partner", "relationship", "actor_partner", "reciprocity"};
  for (int k = 0; k < 5; ++k) {
    state.counters[std::string("reml_") + names[k]] = remlSums[k] / fitted / trueValues[k];
    state.counters[std::string("impute_") + names[k]] = imputeSums[k] / fitted / trueValues[k];
  }
  state.counters["studies"] = fitted;
}
BENCHMARK(BM_RemlBiasBesideImputation)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace kolvan
