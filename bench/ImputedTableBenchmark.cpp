// Whole table runs of the largest problem (200 groups of 45 persons, 20
// variables, multivariate tables): the complete table, and the same table
// with 5 percent of its values missing, estimated with --missing impute. The
// second should take at most three times the first. Beside them the complete
// table's data as the cards a table run saves, run as a card run: the table
// run should take at most 1.1 times that card run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ProblemGenerator.h"
#include "TableRunTiming.h"
#include "WholeRunTiming.h"
#include "driver/RunDriver.h"
#include "driver/TableRun.h"
#include "input/table/TableRoute.h"

namespace kolvan {
namespace {

namespace fs = std::filesystem;

constexpr bench::TableSize kComplete{.groups = 200, .persons = 45, .variables = 20};
constexpr bench::TableSize kWithGaps{
    .groups = 200, .persons = 45, .variables = 20, .missingShare = 0.05};

void tableRun(benchmark::State& state, const bench::TableSize& size, bool impute) {
  TableOptions options;
  options.multivariate = true;
  if (impute) options.missingRatings = MissingRatings::Impute;
  bench::timeTableRuns(state, bench::longTableText(size), options);
}

void BM_TableRunLargest(benchmark::State& state) { tableRun(state, kComplete, false); }
BENCHMARK(BM_TableRunLargest)->Apply(bench::timeLargeWholeRun);

void BM_TableCardsRunLargest(benchmark::State& state) {
  const fs::path folder = bench::freshBenchFolder(state);
  if (folder.empty()) return;
  std::ofstream(folder / "ratings.csv", std::ios::binary) << bench::longTableText(kComplete);
  TableOptions options;
  options.tableFile = (folder / "ratings.csv").string();
  options.multivariate = true;
  CommonOptions common;
  const table::CardDeck deck = table::buildCardDeck(tableRequestOf(options, common));
  std::ofstream(folder / "setup.txt", std::ios::binary) << deck.setupText;
  std::ofstream(folder / "data.txt", std::ios::binary) << deck.dataText;
  std::ofstream(folder / "io.txt", std::ios::binary)
      << deck.ioInstructions((folder / "setup.txt").string(), (folder / "data.txt").string(),
                             (folder / "listing.txt").string());
  CardRunSettings settings{(folder / "io.txt").string(), {}};
  settings.common.quiet = true;
  settings.common.threadCount = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream errors;
    if (runCards({in, out, errors}, settings) != 0) state.SkipWithError(errors.str().c_str());
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_TableCardsRunLargest)->Apply(bench::timeLargeWholeRun);

void BM_TableRunLargestImputed(benchmark::State& state) { tableRun(state, kWithGaps, true); }
BENCHMARK(BM_TableRunLargestImputed)->Apply(bench::timeLargeWholeRun);

}  // namespace
}  // namespace kolvan
