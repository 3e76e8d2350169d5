// The largest problem (200 groups of 45 persons, 20 variables: 396,000
// ratings) read from a long CSV table into the source of a table run, beside
// the same data read as cards through their format.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "input/RecordReader.h"
#include "input/TextInput.h"
#include "input/table/TableRoute.h"
#include "input/table/TableSource.h"
#include "layout/Format.h"
#include "layout/Printer.h"

namespace kolvan {
namespace {

namespace fs = std::filesystem;

constexpr int kGroups = 200;
constexpr int kPersons = 45;
constexpr int kVariables = 20;

// A folder with the long table, removed when the benchmark ends.
class LargestTable {
 public:
  LargestTable() {
    std::string pattern = (fs::temp_directory_path() / "kolvan-bench-XXXXXX").string();
    const char* made = ::mkdtemp(pattern.data());
    folder_ = made ? fs::path(made) : fs::path();
    std::mt19937 random(1);
    std::uniform_int_distribution<int> score(1, 9);
    std::string text = "group,actor,partner";
    for (int v = 1; v <= kVariables; ++v) text += ",V" + std::to_string(v);
    text += '\n';
    for (int g = 1; g <= kGroups; ++g)
      for (int a = 1; a <= kPersons; ++a)
        for (int p = 1; p <= kPersons; ++p) {
          if (a == p) continue;
          text += std::to_string(g) + ',' + std::to_string(a) + ',' + std::to_string(p);
          for (int v = 0; v < kVariables; ++v) {
            text += ',';
            text += static_cast<char>('0' + score(random));
          }
          text += '\n';
        }
    std::ofstream(table(), std::ios::binary) << text;
  }
  ~LargestTable() { fs::remove_all(folder_); }
  LargestTable(const LargestTable&) = delete;
  LargestTable& operator=(const LargestTable&) = delete;

  fs::path table() const { return folder_ / "ratings.csv"; }
  fs::path folder() const { return folder_; }

  table::TableRequest request() const {
    table::TableRequest request;
    request.tableFile = table();
    request.groupColumn = "group";
    request.actorColumn = "actor";
    request.partnerColumn = "partner";
    return request;
  }

 private:
  fs::path folder_;
};

// From the CSV file to the source of the run: reading, checking, the cards
// as values, and every group's scores and means handed over as the analysis
// takes them; on one thread and on two (the argument).
void BM_TableToSourceLargest(benchmark::State& state) {
  const LargestTable largest;
  table::TableRequest request = largest.request();
  request.threads = static_cast<int>(state.range(0));
  auto group = std::make_unique<SourcedGroup>();
  for (auto _ : state) {
    const table::TableFiles files = table::readTableFiles(request);
    const table::TableStudy study = table::decodeStudy(request, files.ratings, nullptr);
    const table::TableCards cards = table::tableCards(study);
    table::TableSource source(study, cards, {});
    SilentPrinter listing;
    ProblemSetup setup;
    source.nextProblem();
    source.readSetup(listing, nullptr, setup);
    const ScoreDiagonal diagonal;
    GroupSource& groups = source.groups(diagonal);
    GroupSizeFactors factors;
    for (int g = 1; g <= setup.options.groupCount; ++g) {
      const GroupHeader header = groups.readGroupHeader(listing);
      if (header.sizeChanged) factors = groupSizeFactors(header.size, setup.options);
      groups.readGroupData(factors, *group);
    }
    benchmark::DoNotOptimize(group->data.groupMeans);
  }
  state.SetItemsProcessed(state.iterations() * kGroups * kPersons * (kPersons - 1) * kVariables);
}
BENCHMARK(BM_TableToSourceLargest)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Repetitions(3);

// The same data as cards: every actor's record of every group read from the
// data file through the format, as the analysis reads them.
void BM_CardsReadLargest(benchmark::State& state) {
  const LargestTable largest;
  const table::CardDeck deck = table::buildCardDeck(largest.request());
  const fs::path data = largest.folder() / "data.txt";
  std::ofstream(data, std::ios::binary) << deck.dataText;
  // The format's cards, joined column for column: they end the setup.
  std::string formatText;
  std::istringstream setup(deck.setupText);
  for (std::string line; std::getline(setup, line);)
    if (!formatText.empty() || (!line.empty() && line.front() == '('))
      formatText += line + std::string(80 - line.size(), ' ');
  const Format format = parseFormat(formatText, FormatUse::Input);
  std::vector<float> values(static_cast<std::size_t>(kPersons * kVariables));
  std::vector<ReadItem> items;
  for (float& x : values) items.push_back(ReadItem::of(x));
  for (auto _ : state) {
    FileInput input;
    if (!input.open(data.string())) state.SkipWithError("cannot open the data file");
    for (int record = 0; record < kGroups * kPersons; ++record) readRecord(input, format, items);
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * kGroups * kPersons * (kPersons - 1) * kVariables);
}
BENCHMARK(BM_CardsReadLargest)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);

}  // namespace
}  // namespace kolvan
