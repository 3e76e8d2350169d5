// The planner's speed: groups analysed per second on one core (groups of 8,
// one variable), the whole time of a grid of 8 designs x 2,000 replications
// (up to 40 groups of 10) on one and two threads, and beside it one replication
// of the largest design as a separate `kolvan table` run, whose time times the
// grid's replications estimates what the same study costs run by run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "analysis/PlanSimulation.h"
#include "input/SimulatedGroups.h"

namespace kolvan::bench {
namespace {

Population benchmarkPopulation() {
  Population population;
  population.variables.push_back({0.2, 0.1, 0.7, 0.3, 0.2, 0.0});
  return population;
}

PlanRequest benchmarkRequest(std::vector<int> groups, std::vector<int> persons, int replications) {
  PlanRequest request;
  request.population = benchmarkPopulation();
  request.groupCounts = std::move(groups);
  request.groupSizes = std::move(persons);
  request.tests = {PlanTest::AcrossGroups};
  request.replications = replications;
  return request;
}

void BM_PlanGroupsOfEightPerCore(benchmark::State& state) {
  const PlanRequest request = benchmarkRequest({40}, {8}, 250);
  long long groups = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(simulatePlan(request, 1));
    groups += 40LL * request.replications;
  }
  state.counters["groups_per_s"] = benchmark::Counter(double(groups), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlanGroupsOfEightPerCore)->Unit(benchmark::kMillisecond)->UseRealTime();

// 8 designs x 2,000 replications: 5, 10, 20, 40 groups of 6 and of 10 persons.
void BM_PlanGridOfEightDesigns(benchmark::State& state) {
  const PlanRequest request = benchmarkRequest({5, 10, 20, 40}, {6, 10}, 2000);
  for (auto _ : state) benchmark::DoNotOptimize(simulatePlan(request, int(state.range(0))));
}
BENCHMARK(BM_PlanGridOfEightDesigns)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(2)
    ->UseRealTime();

// One replication of 40 groups of 10 as a long table, analysed by a separate
// process of `kolvan table`; the grid above has 8 x 2,000 such runs (of at
// most this size).
void BM_TableRunOfOneReplication(benchmark::State& state) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "kolvan-plan-bench";
  std::filesystem::create_directories(folder);
  const std::filesystem::path table = folder / "replication.csv";
  {
    const PopulationSampler sampler(benchmarkPopulation());
    PlanEngine engine = replicationEngine(1, {40, 10}, 0);
    RoundRobinData data;
    MissingCells missing;
    std::ofstream out(table);
    out << "group,actor,partner,score\n";
    for (int g = 1; g <= 40; ++g) {
      sampler.drawGroup(engine, 10, data, missing);
      for (int i = 1; i <= 10; ++i)
        for (int j = 1; j <= 10; ++j)
          if (i != j) out << g << "," << i << "," << j << "," << data.scores(i, j, 1) << "\n";
    }
  }
  const std::string command = std::string("'") + KOLVAN_PROGRAM + "' table '" + table.string() +
                              "' --vars score --json '" + (folder / "r.json").string() +
                              "' -q > /dev/null 2>&1";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("kolvan table failed");
  }
  state.counters["grid_estimate_s"] = benchmark::Counter(
      1.0 / 16000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_TableRunOfOneReplication)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
}  // namespace kolvan::bench
