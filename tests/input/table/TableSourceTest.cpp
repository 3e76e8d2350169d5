// A table handed to the analysis as decoded values gives what its saved cards
// give when the card reader reads them: the same echo of the setup and of each
// group's header, the same options and setup tables, and the same scores,
// means and personality values, bit for bit. The tables hold values whose
// single-precision reading is delicate (long texts, exponents, signs, a binary
// file), reversed variables, self ratings, personality values, constructs and
// dropped persons.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>

#include "../../RunHarness.h"
#include "StatisticalFileWriting.h"
#include "TableSupport.h"
#include "analysis/ProblemAnalysis.h"
#include "input/TextInMemory.h"
#include "input/cards/CardSource.h"
#include "input/table/TableFile.h"
#include "input/table/TableSource.h"
#include "layout/Printer.h"

namespace kolvan::table {
namespace {

using testing::Rows;

// What a source hands over for a problem: its listing lines, the setup, and
// every group's header and data.
struct Handed {
  std::string listing;
  ProblemSetup setup;
  std::vector<GroupHeader> headers;
  std::vector<std::unique_ptr<SourcedGroup>> groups;
};

Handed handOver(ProblemSource& source) {
  Handed handed;
  std::ostringstream text;
  StreamPrinter listing(text);
  EXPECT_TRUE(source.nextProblem());
  source.readSetup(listing, nullptr, handed.setup);
  const ScoreDiagonal inherited;
  GroupSource& groups = source.groups(inherited);
  GroupSizeFactors factors;
  for (int g = 1; g <= handed.setup.options.groupCount; ++g) {
    const GroupHeader header = groups.readGroupHeader(listing);
    if (header.sizeChanged) factors = groupSizeFactors(header.size, handed.setup.options);
    handed.headers.push_back(header);
    handed.groups.push_back(std::make_unique<SourcedGroup>());
    groups.readGroupData(factors, *handed.groups.back());
  }
  EXPECT_FALSE(source.nextProblem());
  EXPECT_FALSE(source.dataRemain());
  handed.listing = text.str();
  return handed;
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void expectSameData(const RoundRobinData& table, const RoundRobinData& cards, int personality) {
  ASSERT_EQ(table.persons, cards.persons);
  ASSERT_EQ(table.variables, cards.variables);
  const int n = table.persons;
  int differing = 0;
  for (int v = 1; v <= table.variables; ++v) {
    differing += !sameBits(table.groupMeans(v), cards.groupMeans(v));
    for (int i = 1; i <= n; ++i) {
      differing += !sameBits(table.actorMeans(i, v), cards.actorMeans(i, v));
      differing += !sameBits(table.partnerMeans(i, v), cards.partnerMeans(i, v));
      for (int j = 1; j <= n; ++j)
        differing += !sameBits(table.scores(i, j, v), cards.scores(i, j, v));
    }
  }
  for (int q = 1; q <= personality; ++q)
    for (int i = 1; i <= n; ++i)
      differing += !sameBits(table.personality(i, q), cards.personality(i, q));
  EXPECT_EQ(differing, 0);
}

struct SourceCase {
  const char* name;
  Rows ratings;
  std::vector<std::string> ratingColumns;
  std::string persons;  // the persons file; empty: none
  std::function<void(TableRequest&)> options;
  bool binary = false;  // the ratings written as an SPSS file
};

void PrintTo(const SourceCase& c, std::ostream* out) { *out << c.name; }

// Group "a" of four with awkward texts in x; group "b" of five.
Rows awkwardValues() {
  Rows rows = testing::joined({testing::completeGroup("a", 4, 2), testing::completeGroup("b", 5, 2)});
  const char* texts[] = {"0.0999999977648258209228515625000000000001", "1e-1", "2.50", "+7",
                         "-0", "3.14159265358979323846", "1E2", "0.000001", "1234567.8",
                         "-.5", "12.", "7e-45"};
  for (std::size_t i = 0; i < std::size(texts); ++i) rows[i][3] = texts[i];
  return rows;
}

// Two groups; in group "b" the pair 3 -> 5 has no row, so person 5 (of the
// later ones in the gap) is dropped; self ratings where asked for.
Rows withSelfRatingsAndAGap(bool self) {
  Rows rows = testing::joined({testing::completeGroup("a", 4, 2), testing::completeGroup("b", 6, 2)});
  rows.erase(std::remove_if(rows.begin(), rows.end(),
                            [](const auto& row) {
                              return row[0] == "b" && row[1] == "3" && row[2] == "5";
                            }),
             rows.end());
  if (self)
    for (const char* group : {"a", "b"})
      for (int i = 1; i <= (group[0] == 'a' ? 4 : 6); ++i)
        rows.push_back({group, std::to_string(i), std::to_string(i), std::to_string(i),
                        std::to_string(10 - i)});
  return rows;
}

const std::string kPersons = "group,actor,e,f\na,1,1.5,3\na,2,2,1e1\na,3,-3,0\na,4,4,2\n"
                             "b,1,1,1\nb,2,2,2\nb,3,3,3\nb,4,4,4\nb,5,5,5\nb,6,6,6\n";

const SourceCase kCases[] = {
    {"AwkwardTextsTwoVariables", awkwardValues(), {"x", "y"}, "", [](TableRequest&) {}},
    {"BinaryFile", awkwardValues(), {"x", "y"}, "", [](TableRequest&) {}, true},
    {"ReversedVariable",
     awkwardValues(),
     {"x", "y"},
     "",
     [](TableRequest& r) {
       r.reversedVariables = {"y"};
       r.reverseLimit = "7.5";
       r.multivariate = true;
     }},
    {"SelfRatingsPersonalityDroppedPerson",
     withSelfRatingsAndAGap(true),
     {"x", "y"},
     kPersons,
     [](TableRequest& r) {
       r.selfRatings = true;
       r.dropIncomplete = true;
       r.groupReports = true;
       r.reversedVariables = {"x"};
       r.reverseLimit = "10";
     }},
    {"ConstructsUnequalGroups",
     withSelfRatingsAndAGap(false),
     {"x", "y"},
     "",
     [](TableRequest& r) {
       r.constructs = "LIKING=x;TRUST=y";
       r.dropIncomplete = true;
       r.jackknife = true;
       r.noReciprocity = true;
       r.effectPrinting = EffectPrinting::effectEstimates;
     }},
};

class TableSourceAgainstItsCards : public ::testing::TestWithParam<SourceCase> {};

TEST_P(TableSourceAgainstItsCards, HandOverTheSameSetupAndGroups) {
  const SourceCase& c = GetParam();
  if (c.binary) KOLVAN_SKIP_WITHOUT_READSTAT();
  const std::filesystem::path folder = kolvan::testing::freshFolder();
  std::vector<std::string> header{"group", "actor", "partner"};
  header.insert(header.end(), c.ratingColumns.begin(), c.ratingColumns.end());
  TableRequest request = testing::basicRequest();
  c.options(request);
  request.tableFile = folder / (c.binary ? "t.sav" : "t.csv");
  if (c.binary) {
    std::vector<testing::ColumnToWrite> columns;
    for (const std::string& name : header) columns.push_back({name, name == "group", {}});
    testing::writeStatisticalFile(request.tableFile, testing::WrittenKind::spss, columns,
                                  c.ratings);
  } else {
    kolvan::testing::writeWholeFile(request.tableFile, testing::csvText(header, c.ratings));
  }
  if (!c.persons.empty()) {
    request.personsFile = folder / "persons.csv";
    request.personColumn = "actor";
    kolvan::testing::writeWholeFile(request.personsFile, c.persons);
  }
  const TableFiles files = readTableFiles(request);
  const TableStudy study = decodeStudy(request, files.ratings, files.personsTable());
  const TableCards cards = tableCards(study);
  const CardDeck deck = writeCardDeck(study, cards);

  TableSource fromTable(study, cards, {});
  const Handed table = handOver(fromTable);
  TextInMemory setup(deck.setupText, "setup.txt", "SETUP FILE");
  TextInMemory data(deck.dataText, "data.txt", "DATA FILE");
  std::deque<std::string> names(deck.resultFiles.begin(), deck.resultFiles.end());
  CardSource fromCards(
      setup, data,
      [&names] {
        std::string name = names.front();
        names.pop_front();
        return name;
      },
      [] { return std::vector<std::string>{}; });
  const Handed read = handOver(fromCards);

  EXPECT_EQ(table.listing, read.listing);
  const ProblemOptions& o = table.setup.options;
  const ProblemOptions& p = read.setup.options;
  EXPECT_EQ(std::tie(o.dyadicCount, o.groupCount, o.personalityCount, o.constructCount,
                     o.commonGroupSize, o.subjectTotal, o.droppedTotal),
            std::tie(p.dyadicCount, p.groupCount, p.personalityCount, p.constructCount,
                     p.commonGroupSize, p.subjectTotal, p.droppedTotal));
  EXPECT_TRUE(sameBits(o.subjectTotalReal, p.subjectTotalReal));
  const SetupTables& t = table.setup.tables;
  const SetupTables& u = read.setup.tables;
  EXPECT_EQ(t.title, u.title);
  EXPECT_TRUE(sameBits(t.reverseLimit, u.reverseLimit));
  for (int v = 1; v <= o.dyadicCount; ++v) {
    EXPECT_EQ(t.dyadicNames(v), u.dyadicNames(v));
    EXPECT_EQ(t.reverseFlags(v), u.reverseFlags(v));
    EXPECT_EQ(t.constructOf(v), u.constructOf(v));
    for (int w = 1; w <= o.constructCount; ++w) EXPECT_EQ(t.errorPairs(v, w), u.errorPairs(v, w));
  }
  ASSERT_EQ(table.groups.size(), read.groups.size());
  for (std::size_t g = 0; g < table.groups.size(); ++g) {
    SCOPED_TRACE("group " + std::to_string(g + 1));
    EXPECT_EQ(std::tie(table.headers[g].number, table.headers[g].size, table.headers[g].dropped,
                       table.headers[g].sizeChanged),
              std::tie(read.headers[g].number, read.headers[g].size, read.headers[g].dropped,
                       read.headers[g].sizeChanged));
    expectSameData(table.groups[g]->data, read.groups[g]->data, o.personalityCount);
    // The table's group names its persons; the cards' have numbers only.
    EXPECT_EQ(table.groups[g]->identifier, study.identities[g].identifier);
    ASSERT_EQ(table.groups[g]->persons.size(), study.identities[g].persons.size());
    for (std::size_t i = 0; i < table.groups[g]->persons.size(); ++i)
      EXPECT_EQ(table.groups[g]->persons[i].number, study.identities[g].persons[i].analysedNumber);
    EXPECT_TRUE(read.groups[g]->identifier.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, TableSourceAgainstItsCards, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The result record of the analysis of a study: two groups, "red" of four and
// "7" of five whose person 4 is dropped (person 2 gives them no rating).
ProblemResults analysedStudy(bool recordsEffects) {
  Rows rows = testing::joined({testing::completeGroup("red", 4, 1), testing::completeGroup("7", 5, 1)});
  for (auto& row : rows)
    for (std::size_t c = 1; c <= 2; ++c)
      if (row[0] == "red") row[c] = std::string("p") + row[c];
  std::erase_if(rows, [](const auto& row) { return row[0] == "7" && row[1] == "2" && row[2] == "4"; });
  const DataTable ratings = testing::ratingsTable(testing::csvText({"group", "actor", "partner", "x"}, rows));
  TableRequest request = testing::basicRequest();
  request.dropIncomplete = true;
  const TableStudy study = decodeStudy(request, ratings, nullptr);
  const TableCards cards = tableCards(study);
  TableSource source(study, cards, {});
  SilentPrinter silent;
  ProblemSetup setup;
  EXPECT_TRUE(source.nextProblem());
  source.readSetup(silent, nullptr, setup);
  setup.options.recordsEffects = recordsEffects;
  ConstructFileNumbering numbering;
  ScoreDiagonal diagonal;
  const ProblemStreams streams{silent, silent, silent, numbering, source.groups(diagonal), diagonal};
  return analyseProblem(streams, setup.options, setup.tables);
}

// The result record of a table run names each group and, in the order of the
// table, each person with their place, their number in the analysis, and the
// dropped ones flagged.
TEST(TableSource, TheResultRecordNamesGroupsAndPersons) {
  const ProblemResults results = analysedStudy(false);
  ASSERT_EQ(results.groups.size(), 2u);
  EXPECT_EQ(results.groups[0].identifier, "red");
  ASSERT_EQ(results.groups[0].persons.size(), 4u);
  EXPECT_EQ(results.groups[0].persons[2].identifier, "p3");
  EXPECT_EQ(results.groups[0].persons[2].position, 3);
  EXPECT_EQ(results.groups[0].persons[2].number, 3);
  const GroupSummary& seven = results.groups[1];
  EXPECT_EQ(seven.identifier, "7");
  EXPECT_EQ(seven.size, 4);
  ASSERT_EQ(seven.persons.size(), 5u);
  const int numbers[] = {1, 2, 3, 0, 4};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(seven.persons[i].identifier, std::to_string(i + 1));
    EXPECT_EQ(seven.persons[i].position, static_cast<int>(i) + 1);
    EXPECT_EQ(seven.persons[i].number, numbers[i]);
  }
  EXPECT_TRUE(seven.persons[3].dropped());
  // A run without JSON or CSV files records no effects.
  for (const GroupSummary& group : results.groups) EXPECT_FALSE(group.effects.has_value());
}

// Recording the effects changes nothing else of the record; they cover the persons analysed.
TEST(TableSource, EffectsAreRecordedOnlyWhenAskedFor) {
  const ProblemResults plain = analysedStudy(false);
  const ProblemResults recorded = analysedStudy(true);
  ASSERT_EQ(recorded.groups.size(), 2u);
  for (std::size_t g = 0; g < 2; ++g) {
    const GroupSummary& group = recorded.groups[g];
    ASSERT_TRUE(group.effects.has_value());
    EXPECT_EQ(group.effects->persons, group.size);
    ASSERT_EQ(group.effects->measures.size(), 1u);
    EXPECT_EQ(group.effects->measures[0].actor.size(), static_cast<std::size_t>(group.size));
    EXPECT_EQ(group.variables[0].actorVariance, plain.groups[g].variables[0].actorVariance);
  }
  ASSERT_TRUE(recorded.pooled && plain.pooled);
  EXPECT_EQ(recorded.pooled->variance->rows[0].actorVariance,
            plain.pooled->variance->rows[0].actorVariance);
}

}  // namespace
}  // namespace kolvan::table
