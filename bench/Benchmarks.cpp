// Benchmarks of the stages of one group and of whole runs. Arguments are
// (persons, variables) for the group stages and the problem for whole runs.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "GroupFixture.h"
#include "ProblemGenerator.h"
#include "WholeRunTiming.h"
#include "driver/RunDriver.h"
#include "estimation/Components.h"
#include "estimation/Jackknife.h"
#include "input/RecordReader.h"
#include "input/TextInput.h"
#include "layout/Format.h"
#include "reference/ReferencePath.h"

namespace kolvan {
namespace {

// A group of scores 1..9 with the means formed as the data reader forms them.
struct Group {
  ProblemOptions options;
  GroupSizeFactors factors;
  std::unique_ptr<RoundRobinData> data = std::make_unique<RoundRobinData>();

  Group(int n, int V, int jackknife) {
    options = testing::groupOptions(n, V, 0, jackknife);
    factors = testing::groupFactors(options);
    std::mt19937 random(unsigned(n * 100 + V));
    std::uniform_int_distribution<int> score(1, 9);
    RoundRobinData& d = *data;
    d.persons = n;
    d.variables = V;
    for (int v = 1; v <= V; ++v)
      for (int a = 1; a <= n; ++a)
        for (int p = 1; p <= n; ++p) {
          const float x = float(score(random));
          d.scores(a, p, v) = x;
          if (p == a) continue;
          d.actorMeans(a, v) += double(x) / factors.sizeLess1;
          d.partnerMeans(p, v) += double(x) / factors.sizeLess1;
          d.groupMeans(v) += double(x) / factors.orderedPairs;
        }
  }
};

void groupArguments(benchmark::internal::Benchmark* b) {
  for (const auto& [n, V] : std::vector<std::pair<int, int>>{{6, 3}, {20, 10}, {45, 20}})
    b->Args({n, V});
}

// One actor's record of the largest pattern-2 group, n lines of n V values.
void BM_ReadGroup(benchmark::State& state) {
  const int n = int(state.range(0));
  const int V = int(state.range(1));
  const bench::ProblemSize size{.groups = 1, .persons = n, .variables = V};
  const std::string data = bench::dataText(size);
  const Format format = parseFormat("(" + std::to_string(n * V) + "F3.0)", FormatUse::Input);
  std::vector<float> values(static_cast<std::size_t>(n * V));
  std::vector<ReadItem> items;
  for (float& x : values) items.push_back(ReadItem::of(x));
  for (auto _ : state) {
    std::istringstream stream(data);
    StreamInput input(stream, "data");
    for (int a = 0; a < n; ++a) readRecord(input, format, items);
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * n * n * V);
}
BENCHMARK(BM_ReadGroup)->Apply(groupArguments);

template <bool kReference>
void BM_Components(benchmark::State& state) {
  const Group g(int(state.range(0)), int(state.range(1)), 0);
  for (auto _ : state) {
    GroupComponents components;
    if constexpr (kReference)
      components = reference::components(*g.data, g.factors, g.options.noReciprocity);
    else
      components = estimateComponents(*g.data, g.factors, g.options.noReciprocity);
    benchmark::DoNotOptimize(components);
  }
}
BENCHMARK(BM_Components<false>)->Name("BM_Components")->Apply(groupArguments);
BENCHMARK(BM_Components<true>)->Name("BM_Components_Reference")->Apply(groupArguments);

template <bool kReference>
void BM_Jackknife(benchmark::State& state) {
  Group g(int(state.range(0)), int(state.range(1)), 1);
  GroupComponents components = estimateComponents(*g.data, g.factors, g.options.noReciprocity);
  for (auto _ : state) {
    JackknifeSums sums;
    if constexpr (kReference)
      sums = reference::jackknife(*g.data, g.factors, g.options.noReciprocity, components);
    else
      sums = jackknifeTests(*g.data, g.factors, g.options.noReciprocity, components);
    benchmark::DoNotOptimize(sums);
  }
}
BENCHMARK(BM_Jackknife<false>)->Name("BM_Jackknife")->Apply(groupArguments);
BENCHMARK(BM_Jackknife<true>)->Name("BM_Jackknife_Reference")->Apply(groupArguments);

std::filesystem::path freshFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kolvan-bench-XXXXXX").string();
  const char* made = ::mkdtemp(pattern.data());
  return made ? std::filesystem::path(made) : std::filesystem::path();
}

// What a whole run writes besides the listing.
enum class ExtraOutputs { None, JsonAndCsv, ResultsPage };

// A whole run in-process: the I/O instructions file named as on the command
// line, setup, data and listing files; with JsonAndCsv also the JSON document
// and the CSV files (--json, --csv), with ResultsPage the results page
// (--report). The argument is the number of threads.
void wholeRun(benchmark::State& state, const bench::ProblemSize& size,
              ExtraOutputs extra = ExtraOutputs::None) {
  const std::filesystem::path folder = freshFolder();
  const std::filesystem::path io = bench::writeProblem(size, folder);
  CardRunSettings settings{io.string(), {}};
  settings.common.threadCount = static_cast<int>(state.range(0));
  settings.common.quiet = true;
  if (extra == ExtraOutputs::JsonAndCsv) {
    settings.common.jsonFile = (folder / "results.json").string();
    settings.common.csvFolder = (folder / "tables").string();
  }
  if (extra == ExtraOutputs::ResultsPage) {
    settings.common.reportFile = (folder / "results.html").string();
  }
  for (auto _ : state) {
    std::istringstream console;
    std::ostringstream out;
    std::ostringstream errors;
    if (runCards({console, out, errors}, settings) != 0) state.SkipWithError(errors.str().c_str());
  }
  std::filesystem::remove_all(folder);
}

void BM_RunTypical(benchmark::State& state) {
  wholeRun(state, {.groups = 10, .persons = 6, .variables = 3});
}
BENCHMARK(BM_RunTypical)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

constexpr bench::ProblemSize kLargest{
    .groups = 200, .persons = 45, .variables = 20, .pattern = 2, .jackknife = 1, .outputOption = 2};

void BM_RunLargest(benchmark::State& state) { wholeRun(state, kLargest); }
BENCHMARK(BM_RunLargest)->Apply(bench::timeLargeWholeRun);

// The same run with --json and --csv: the difference to BM_RunLargest is the
// cost of the result files, most of it the effects of every person and ordered
// pair (7.9 million rows of dyad_effects, about 2.5 GB of JSON and CSV text).
void BM_RunLargestWithResultFiles(benchmark::State& state) {
  wholeRun(state, kLargest, ExtraOutputs::JsonAndCsv);
}
BENCHMARK(BM_RunLargestWithResultFiles)->Apply(bench::timeLargeWholeRun);

// The same run with --report: the difference to BM_RunLargest is the cost of the
// results page (at most a tenth of the run).
void BM_RunLargestWithResultsPage(benchmark::State& state) {
  wholeRun(state, kLargest, ExtraOutputs::ResultsPage);
}
BENCHMARK(BM_RunLargestWithResultsPage)->Apply(bench::timeLargeWholeRun);

}  // namespace
}  // namespace kolvan

BENCHMARK_MAIN();
