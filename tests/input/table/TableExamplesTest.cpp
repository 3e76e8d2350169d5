// Every bundled example, run from its long table (data.csv, persons.csv)
// with the options of the one-line command in its README: the cards built
// from the table, run through the classic analysis, give the example's own
// listing from the first group on (the first group's format cards aside:
// the table route writes its own format) and the same result files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../../ListingSections.h"
#include "../../RunHarness.h"
#include "StatisticalFileWriting.h"
#include "input/table/TableRoute.h"

namespace kolvan::table {
namespace {

namespace fs = std::filesystem;
using kolvan::testing::fromFirstGroup;
using kolvan::testing::readWholeFile;
using kolvan::testing::runProblem;
using kolvan::testing::splitLines;

const fs::path kExamples = KOLVAN_EXAMPLES;
const fs::path kExpected = fs::path(KOLVAN_TEST_DATA) / "examples";

struct TableExample {
  const char* name;
  int problem;  // which problem of the example's listing the command reproduces
  TableRequest request;
  std::vector<std::string> resultFiles;  // in the order of the I/O instructions
};

TableRequest exampleRequest(const char* example, const char* title) {
  TableRequest request;
  request.tableFile = kExamples / example / "data.csv";
  request.groupColumn = "group";
  request.actorColumn = "actor";
  request.partnerColumn = "partner";
  request.title = title;
  return request;
}

std::vector<TableExample> tableExamples() {
  std::vector<TableExample> examples;

  // kolvan table data.csv --group group --actor actor --partner partner --group-reports
  TableRequest single = exampleRequest("single-variable", "LIKING IN THREE GROUPS OF FIVE");
  single.groupReports = true;
  examples.push_back({"single-variable", 1, single, {}});

  // ... --self --persons persons.csv --person-column person --multivariate --technical
  //     --effects individual-differences.out
  TableRequest self = exampleRequest("self-and-personality",
                                     "LIKING AND TALKATIVENESS WITH SELF RATINGS AND PERSONALITY");
  self.selfRatings = true;
  self.personsFile = kExamples / "self-and-personality" / "persons.csv";
  self.personColumn = "person";
  self.multivariate = true;
  self.technicalOutput = true;
  self.effectsFile = "individual-differences.out";
  examples.push_back({"self-and-personality", 1, self, {"individual-differences.out"}});

  // ... --constructs 'LIKING=LIKE Q:1,LIKE B:2;TRUST=TRUST Q:1,TRUST B:2'
  //     --multivariate --technical
  const char* constructs = "LIKING=LIKE Q:1,LIKE B:2;TRUST=TRUST Q:1,TRUST B:2";
  TableRequest pooled = exampleRequest(
      "constructs", "LIKING AND TRUST, EACH RATED BY QUESTIONNAIRE AND BY OBSERVERS");
  pooled.constructs = constructs;
  pooled.multivariate = true;
  pooled.technicalOutput = true;
  examples.push_back({"constructs", 1, pooled, {}});

  // ... --constructs '...' --technical --construct-results construct-results.out
  TableRequest perGroup =
      exampleRequest("constructs", "LIKING AND TRUST: CONSTRUCT RESULTS OF EVERY GROUP");
  perGroup.constructs = constructs;
  perGroup.technicalOutput = true;
  perGroup.constructResultsFile = "construct-results.out";
  examples.push_back({"constructs", 2, perGroup, {"construct-results.out"}});

  // ... --reverse COLD --reverse-limit 10 --jackknife --multivariate --group-reports
  //     --print-effects estimates --drop-incomplete
  TableRequest unequal = exampleRequest(
      "unequal-groups", "FRIENDLINESS AND COLDNESS IN THREE CLASSES OF UNEQUAL SIZE");
  unequal.reversedVariables = {"COLD"};
  unequal.reverseLimit = "10";
  unequal.jackknife = true;
  unequal.multivariate = true;
  unequal.groupReports = true;
  unequal.effectPrinting = EffectPrinting::effectEstimates;
  unequal.dropIncomplete = true;
  examples.push_back({"unequal-groups", 1, unequal, {}});

  // The unequal-groups example from its SPSS file.
  TableRequest spss = unequal;
  spss.tableFile = kExamples / "unequal-groups" / "data.sav";
  examples.push_back({"unequal-groups", 1, spss, {}});
  return examples;
}

void PrintTo(const TableExample& example, std::ostream* out) {
  *out << example.request.tableFile.filename() << " for problem " << example.problem << " of "
       << example.name;
}

class TableExamplesTest : public ::testing::TestWithParam<TableExample> {};

TEST_P(TableExamplesTest, ListingFromTheFirstGroupAndResultFilesAsTheExample) {
  const TableExample& example = GetParam();
  if (example.request.tableFile.extension() == ".sav") KOLVAN_SKIP_WITHOUT_READSTAT();
  const CardDeck deck = buildCardDeck(example.request);
  const auto run = runProblem(deck.setupText, deck.dataText, example.resultFiles);
  EXPECT_EQ(run.status, 0) << run.errors;
  const std::string expected = readWholeFile(kExpected / example.name / "listing.txt");
  const std::vector<std::string> wanted = fromFirstGroup(expected, example.problem);
  ASSERT_GT(wanted.size(), 10u);
  EXPECT_EQ(fromFirstGroup(run.listing, 1), wanted);
  for (const std::string& file : example.resultFiles) {
    SCOPED_TRACE(file);
    EXPECT_EQ(readWholeFile(run.folder / file), readWholeFile(kExpected / example.name / file));
  }
  fs::remove_all(run.folder);
}

INSTANTIATE_TEST_SUITE_P(Bundled, TableExamplesTest, ::testing::ValuesIn(tableExamples()),
                         [](const ::testing::TestParamInfo<TableExample>& info) {
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name + "_problem" + std::to_string(info.param.problem) +
                                  (info.param.request.tableFile.extension() == ".sav" ? "_sav"
                                                                                      : "");
                         });

}  // namespace
}  // namespace kolvan::table

namespace kolvan::table {
namespace {

// Writes examples/unequal-groups/data.sav from data.csv. Run it by hand when
// the table changes:
//   kolvan_tests --gtest_also_run_disabled_tests --gtest_filter='*WriteExampleSpssFile'
TEST(TableExampleFiles, DISABLED_WriteExampleSpssFile) {
  const fs::path folder = kExamples / "unequal-groups";
  const std::vector<std::string> lines = splitLines(readWholeFile(folder / "data.csv"));
  std::vector<testing::ColumnToWrite> columns;
  std::vector<std::vector<std::string>> rows;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    while (true) {
      const std::size_t comma = lines[i].find(',', start);
      cells.push_back(lines[i].substr(start, comma == std::string::npos ? comma : comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    if (i == 0)
      for (const std::string& name : cells) columns.push_back({name, false, {}});
    else
      rows.push_back(cells);
  }
  testing::writeStatisticalFile(folder / "data.sav", testing::WrittenKind::spss, columns, rows);
}

}  // namespace
}  // namespace kolvan::table
