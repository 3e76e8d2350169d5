// The estimator for groups with missing ratings on the largest group: 45 persons,
// 20 variables, ratings 1..9, a share of the off-diagonal cells missing (per mille,
// the argument). 0 runs the same estimator on the complete group.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "estimation/IncompleteGroup.h"

namespace kolvan {
namespace {

std::vector<RatingTable> groupWithGaps(int persons, int variables, int missingPerMille) {
  std::mt19937 random(unsigned(persons * 1000 + variables * 10 + missingPerMille));
  std::uniform_int_distribution<int> rating(1, 9);
  std::uniform_int_distribution<int> perMille(0, 999);
  std::vector<RatingTable> tables;
  for (int v = 1; v <= variables; ++v) {
    RatingTable table(persons);
    for (int i = 1; i <= persons; ++i)
      for (int j = 1; j <= persons; ++j)
        if (i != j && perMille(random) >= missingPerMille) table(i, j) = double(rating(random));
    tables.push_back(std::move(table));
  }
  return tables;
}

void BM_IncompleteGroup(benchmark::State& state) {
  const int persons = int(state.range(0));
  const int variables = int(state.range(1));
  const std::vector<RatingTable> tables = groupWithGaps(persons, variables, int(state.range(2)));
  int passes = 0;
  for (auto _ : state) {
    const IncompleteGroupEstimate estimate = estimateIncompleteGroup(tables);
    benchmark::DoNotOptimize(estimate.components.actorActor(1, 1));
    passes = 0;
    for (const ImputedVariable& variable : estimate.variables) passes += variable.passes;
  }
  state.counters["passes"] = passes;
  state.SetItemsProcessed(state.iterations() * persons * persons * variables);
}
BENCHMARK(BM_IncompleteGroup)
    ->Args({45, 20, 50})
    ->Args({45, 20, 0})
    ->Args({20, 10, 50})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kolvan
