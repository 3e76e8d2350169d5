// The largest problem (200 groups of 45 persons, 20 variables: 396,000
// ratings) read from a long CSV table into cards, beside the same data read
// as cards through their format.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "input/RecordReader.h"
#include "input/TextInput.h"
#include "input/table/TableRoute.h"
#include "layout/Format.h"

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

// From the CSV file to the setup and data texts: reading, checking, writing.
void BM_TableToCardsLargest(benchmark::State& state) {
  const LargestTable largest;
  for (auto _ : state) {
    const table::CardDeck deck = table::buildCardDeck(largest.request());
    benchmark::DoNotOptimize(deck.dataText.data());
  }
  state.SetItemsProcessed(state.iterations() * kGroups * kPersons * (kPersons - 1) * kVariables);
}
BENCHMARK(BM_TableToCardsLargest)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);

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
