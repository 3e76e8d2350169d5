// The planner's speed: groups analysed per second on one core (groups of 8,
// one variable), the whole time of a grid of 8 designs x 2,000 replications
// (up to 40 groups of 10) on one and two threads, and beside it the same
// replications run as separate `kolvan table` runs, estimated from one
// replication of each design of the grid.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// Arg: 0 the test across groups (the default), 1 the Lashley-Bond test, 2 all three tests.
std::vector<PlanTest> benchmarkTests(std::int64_t which) {
  if (which == 1) return {PlanTest::LashleyBond};
  if (which == 2) return {PlanTest::AcrossGroups, PlanTest::Jackknife, PlanTest::LashleyBond};
  return {PlanTest::AcrossGroups};
}

void BM_PlanGroupsOfEightPerCore(benchmark::State& state) {
  PlanRequest request = benchmarkRequest({40}, {8}, 250);
  request.tests = benchmarkTests(state.range(0));
  long long groups = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(simulatePlan(request, 1));
    groups += 40LL * request.replications;
  }
  state.counters["groups_per_s"] = benchmark::Counter(double(groups), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlanGroupsOfEightPerCore)
    ->ArgName("tests")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// 8 designs x 2,000 replications: 5, 10, 20, 40 groups of 6 and of 10 persons.
constexpr int kGridReplications = 2000;
const std::vector<int> kGridGroups = {5, 10, 20, 40};
const std::vector<int> kGridPersons = {6, 10};

void BM_PlanGridOfEightDesigns(benchmark::State& state) {
  PlanRequest request = benchmarkRequest(kGridGroups, kGridPersons, kGridReplications);
  request.tests = benchmarkTests(state.range(1));
  for (auto _ : state) benchmark::DoNotOptimize(simulatePlan(request, int(state.range(0))));
}
BENCHMARK(BM_PlanGridOfEightDesigns)
    ->ArgNames({"threads", "tests"})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({2, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(2)
    ->UseRealTime();

// One replication of each design of the grid above as a long table, each
// analysed by a separate process of `kolvan table`: the time of the eight
// runs times 2,000 estimates what the grid costs run by run (grid_estimate_s).
void BM_TableRunsOfTheGrid(benchmark::State& state) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kolvan-plan-bench";
  std::filesystem::create_directories(folder);
  const PopulationSampler sampler(benchmarkPopulation());
  std::vector<std::string> commands;
  for (const int groupCount : kGridGroups) {
    for (const int persons : kGridPersons) {
      const std::string name =
          "replication-" + std::to_string(groupCount) + "x" + std::to_string(persons);
      const std::filesystem::path table = folder / (name + ".csv");
      PlanEngine engine = replicationEngine(1, {groupCount, persons}, 0);
      RoundRobinData data;
      MissingCells missing;
      std::ofstream out(table);
      out << "group,actor,partner,score\n";
      for (int g = 1; g <= groupCount; ++g) {
        sampler.drawGroup(engine, persons, data, missing);
        for (int i = 1; i <= persons; ++i)
          for (int j = 1; j <= persons; ++j)
            if (i != j) out << g << "," << i << "," << j << "," << data.scores(i, j, 1) << "\n";
      }
      commands.push_back(std::string("'") + KOLVAN_PROGRAM + "' table '" + table.string() +
                         "' --vars score --json '" + (folder / (name + ".json")).string() +
                         "' -q > /dev/null 2>&1");
    }
  }
  for (auto _ : state) {
    for (const std::string& command : commands)
      if (std::system(command.c_str()) != 0) state.SkipWithError("kolvan table failed");
  }
  state.counters["grid_estimate_s"] =
      benchmark::Counter(1.0 / kGridReplications, benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_TableRunsOfTheGrid)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
}  // namespace kolvan::bench
