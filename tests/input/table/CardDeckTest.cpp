// The cards and records a table becomes: the whole setup and data text of a
// small study derived by hand, the values the format reader takes back from
// the records, formats that need continuation cards, and the I/O
// instructions.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "../../RunHarness.h"
#include "TableSupport.h"
#include "input/RecordReader.h"
#include "input/TextInput.h"
#include "layout/Format.h"

namespace kolvan::table {
namespace {

using testing::Rows;

// Two groups with text and number identifiers, two variables, one
// personality variable, the second variable reversed.
TEST(CardDeck, SetupAndDataOfASmallStudyAsDerivedByHand) {
  // x of (actor a, partner p) is a's place in the group, y is p's place,
  // but y of cy for dee is 10.5; e is the person's place.
  const std::vector<std::string> red{"bob", "ann", "cy", "dee"};
  Rows rows;
  for (std::size_t a = 0; a < 4; ++a)
    for (std::size_t p = 0; p < 4; ++p)
      if (a != p)
        rows.push_back({"red", red[a], red[p], std::to_string(a + 1),
                        a == 2 && p == 3 ? "10.5" : std::to_string(p + 1)});
  for (int a = 1; a <= 5; ++a)
    for (int p = 1; p <= 5; ++p)
      if (a != p)
        rows.push_back({"7", std::to_string(a), p == 1 ? "01.0" : std::to_string(p),
                        std::to_string(a), std::to_string(p)});
  const DataTable ratings =
      testing::ratingsTable(testing::csvText({"team", "rater", "target", "x", "y"}, rows));
  const DataTable persons = parseDelimitedText(
      "team,rater,e\nred,bob,1\nred,ann,2\nred,cy,3\nred,dee,4\n"
      "7,1,1\n7,2,2\n7,3,3\n7,4,4\n7,5,5\n",
      "p.csv", FieldSeparator::comma);
  TableRequest request = testing::basicRequest();
  request.groupColumn = "team";
  request.actorColumn = "rater";
  request.partnerColumn = "target";
  request.variables = {"x", "y"};
  request.personsFile = "p.csv";
  request.reversedVariables = {"y"};
  request.reverseLimit = "11";
  request.multivariate = true;
  request.title = "TWO TEAMS";
  const TableStudy study = decodeStudy(request, ratings, &persons);
  const CardDeck deck = writeCardDeck(study, tableCards(study));

  // Problem card: sizes differ (0), 2 variables, 2 groups, no jackknife,
  // pattern 2, output 2, personality after the dyadic values (2) with one
  // variable, no self, no technical output, a format for every group (1),
  // no continuation card, no constructs, no effects or dyads printed,
  // reciprocity, reverse card (1), nobody dropped.
  EXPECT_EQ(deck.setupText,
            "TWO TEAMS\n"
            " 0 2  20222 10010 000010  0\n"
            " 4  5\n"
            "         x         y\n"
            "         e\n"
            "   1101\n"
            "(4F2.0/4F5.0/F2.0)\n"
            "(5F2.0/5F5.0/F2.0)\n");
  EXPECT_EQ(deck.dataText,
            " 0 1 1 1\n    0    2    3    4\n 1\n"
            " 2 0 2 2\n    1    0    3    4\n 2\n"
            " 3 3 0 3\n    1    2    0 10.5\n 3\n"
            " 4 4 4 0\n    1    2    3    0\n 4\n"
            " 0 1 1 1 1\n    0    2    3    4    5\n 1\n"
            " 2 0 2 2 2\n    1    0    3    4    5\n 2\n"
            " 3 3 0 3 3\n    1    2    0    4    5\n 3\n"
            " 4 4 4 0 4\n    1    2    3    0    5\n 4\n"
            " 5 5 5 5 0\n    1    2    3    4    0\n 5\n");
  ASSERT_EQ(study.identities.size(), 2u);
  EXPECT_EQ(study.identities[0].identifier, "red");
  ASSERT_EQ(study.identities[0].persons.size(), 4u);
  EXPECT_EQ(study.identities[0].persons[1].identifier, "ann");
  EXPECT_EQ(study.identities[0].persons[1].analysedNumber, 2);
  EXPECT_EQ(study.identities[1].identifier, "7");
  EXPECT_EQ(study.identities[1].persons[0].identifier, "1");  // "01.0" is the same person
}

TEST(CardDeck, PersonsAreNumberedByFirstAppearanceAsActorOrPartner) {
  // Carl appears first as a partner, then Ada; Bea first rates in row 3.
  Rows rows{{"g", "ada", "carl", "1"}, {"g", "carl", "ada", "2"}, {"g", "bea", "ada", "3"},
            {"g", "ada", "bea", "4"},  {"g", "bea", "carl", "5"}, {"g", "carl", "bea", "6"}};
  TableRequest request = testing::basicRequest();
  request.noReciprocity = true;
  const DataTable ratings =
      testing::ratingsTable(testing::csvText({"group", "actor", "partner", "x"}, rows));
  const TableStudy study = decodeStudy(request, ratings, nullptr);
  const CardDeck deck = writeCardDeck(study, tableCards(study));
  ASSERT_EQ(study.identities.size(), 1u);
  const auto& persons = study.identities[0].persons;
  ASSERT_EQ(persons.size(), 3u);
  EXPECT_EQ(persons[0].identifier, "ada");
  EXPECT_EQ(persons[1].identifier, "carl");
  EXPECT_EQ(persons[2].identifier, "bea");
  // ada: carl 1, bea 4; carl: ada 2, bea 6; bea: ada 3, carl 5.
  EXPECT_EQ(deck.dataText, " 0 1 4\n 2 0 6\n 3 5 0\n");
}

// The values of one group, read back from the records through the format
// of the setup, with the same reader as the analysis.
std::vector<float> valuesReadBack(const CardDeck& deck, int persons, int valuesPerActor) {
  std::string format;
  std::istringstream setup(deck.setupText);
  for (std::string line; std::getline(setup, line);)
    if (!line.empty() && line.front() == '(') format = line;
  const Format parsed = parseFormat(format, FormatUse::Input);
  std::istringstream data(deck.dataText);
  StreamInput input(data, "data");
  std::vector<float> values(static_cast<std::size_t>(persons * valuesPerActor));
  for (int actor = 0; actor < persons; ++actor) {
    std::vector<ReadItem> items;
    for (int k = 0; k < valuesPerActor; ++k)
      items.push_back(ReadItem::of(values[static_cast<std::size_t>(actor * valuesPerActor + k)]));
    readRecord(input, parsed, items);
  }
  return values;
}

std::uint32_t bitsOf(float value) { return std::bit_cast<std::uint32_t>(value); }

TEST(CardDeck, DecimalTextsReachTheReaderAsWritten) {
  // The text 0.0999999977648258209228515625000000000001 lies just above the
  // midpoint of the floats 0x3DCCCCCC and 0x3DCCCCCD: correctly rounded it is
  // 0x3DCCCCCD (0.1f); through a double it would tie and go to 0x3DCCCCCC.
  // The other bit patterns are those of the texts' values in single
  // precision (computed with Python's struct module).
  const char* longText = "0.0999999977648258209228515625000000000001";
  Rows rows{{"g", "1", "2", "3.14159"}, {"g", "1", "3", ".5"},   {"g", "1", "4", "+7"},
            {"g", "2", "1", "1e-1"},    {"g", "2", "3", "2.50"}, {"g", "2", "4", longText},
            {"g", "3", "1", "1"},       {"g", "3", "2", "1"},    {"g", "3", "4", "1"},
            {"g", "4", "1", "1"},       {"g", "4", "2", "1"},    {"g", "4", "3", "1"}};
  const CardDeck deck = buildCardDeck(
      testing::basicRequest(),
      testing::ratingsTable(testing::csvText({"group", "actor", "partner", "x"}, rows)), nullptr);
  // The very texts, in fields of the longest one and a blank; the long text
  // as the shortest text of its single-precision value.
  EXPECT_EQ(deck.dataText.substr(0, deck.dataText.find("\n", 33) + 1),
            "       0 3.14159      .5      +7\n"
            "    1e-1       0    2.50     0.1\n");
  const std::vector<float> values = valuesReadBack(deck, 4, 4);
  EXPECT_EQ(bitsOf(values[1]), 0x40490fd0u);
  EXPECT_EQ(bitsOf(values[2]), 0x3f000000u);
  EXPECT_EQ(bitsOf(values[3]), 0x40e00000u);
  EXPECT_EQ(bitsOf(values[4]), 0x3dcccccdu);
  EXPECT_EQ(bitsOf(values[6]), 0x40200000u);
  EXPECT_EQ(bitsOf(values[7]), 0x3dcccccdu);
}

TEST(CardDeck, BinaryNumbersReachTheReaderRoundedToSinglePrecision) {
  // 1/3 in single precision is 0x3EAAAAAB; 16777217 rounds to 2^24 = 0x4B800000.
  DataTable ratings("t.sav", {"group", "actor", "partner", "x"});
  const double values[4][4] = {
      {0, 1.0 / 3, 16777217.0, 2.5}, {1, 0, 1, 1}, {1, 1, 0, 1}, {1, 1, 1, 0}};
  long row = 0;
  for (int a = 0; a < 4; ++a)
    for (int p = 0; p < 4; ++p) {
      if (a == p) continue;
      ratings.beginRow({++row, 0});
      for (const double identifier : {1.0, double(a + 1), double(p + 1)})
        ratings.addBinaryNumber(identifier);
      ratings.addBinaryNumber(values[a][p]);
      ratings.endRow();
    }
  const CardDeck deck = buildCardDeck(testing::basicRequest(), ratings, nullptr);
  EXPECT_EQ(deck.dataText.substr(0, deck.dataText.find('\n')),
            "          0 0.33333334   16777216        2.5");
  const std::vector<float> read = valuesReadBack(deck, 4, 4);
  EXPECT_EQ(bitsOf(read[1]), 0x3eaaaaabu);
  EXPECT_EQ(bitsOf(read[2]), 0x4b800000u);
}

// Groups of 9 and 10 persons with 13 variables: the format of a group of 9,
// 13 items "9F2.0/", fits one card (79 columns); that of a group of 10 needs
// two. Every format then has one continuation card, blank for the first.
// The pooled results equal those of the same data written by hand in the
// dyad pattern with one format card.
TEST(CardDeck, LongFormatsContinueOnFurtherCards) {
  constexpr int kVariables = 13;
  const Rows rows = testing::joined(
      {testing::completeGroup("a", 9, kVariables), testing::completeGroup("b", 10, kVariables)});
  std::vector<std::string> header{"group", "actor", "partner"};
  for (int v = 1; v <= kVariables; ++v) header.push_back("V" + std::to_string(v));
  TableRequest request = testing::basicRequest();
  request.title = "THIRTEEN VARIABLES";
  request.multivariate = true;
  const CardDeck deck =
      buildCardDeck(request, testing::ratingsTable(testing::csvText(header, rows)), nullptr);
  const std::vector<std::string> setup = kolvan::testing::splitLines(deck.setupText);
  ASSERT_EQ(setup.size(), 9u);  // title, problem, sizes, two names cards, 1 + 2 formats
  EXPECT_EQ(setup[1], " 013  20220 00011 000000  0");
  EXPECT_EQ(setup[2], " 9 10");
  EXPECT_EQ(setup[5],
            "(9F2.0/9F2.0/9F2.0/9F2.0/9F2.0/9F2.0/9F2.0/9F2.0/9F2.0/9F2.0/9F2.0/9F2.0/9F2.0)");
  EXPECT_EQ(setup[6], "");
  EXPECT_EQ(setup[7],
            "(10F2.0/10F2.0/10F2.0/10F2.0/10F2.0/10F2.0/10F2.0/10F2.0/10F2.0/10F2.0/10F2.0/");
  EXPECT_EQ(setup[8], "10F2.0/10F2.0)");

  // By hand: dyad pattern, one record per ordered pair, the 13 values in
  // 2-column fields; the same names, sizes and options.
  std::string handSetup = "THIRTEEN VARIABLES\n" + std::string(" 013  20020 00000 000000  0\n") +
                          " 9 10\n" + setup[3] + "\n" + setup[4] + "\n(13F2.0)\n";
  std::string handData;
  for (const auto& row : rows) {
    for (std::size_t c = 3; c < row.size(); ++c)
      handData += std::string(2 - row[c].size(), ' ') + row[c];
    handData += "\n";
  }
  const auto table = kolvan::testing::runProblem(deck.setupText, deck.dataText);
  const auto hand = kolvan::testing::runProblem(handSetup, handData);
  EXPECT_EQ(table.status, 0) << table.errors;
  EXPECT_EQ(hand.status, 0) << hand.errors;
  const auto pooled = [](const std::string& listing) {
    return listing.substr(listing.find("END OF INPUT SETUP"));
  };
  EXPECT_EQ(pooled(table.listing), pooled(hand.listing));
  std::filesystem::remove_all(table.folder);
  std::filesystem::remove_all(hand.folder);
}

// Thirty groups of 4 and 5 persons: the group size card holds 27 sizes in
// columns 1-2, 4-5, ..., 79-80 and goes on with the other 3 on a second line.
TEST(CardDeck, GroupSizesOfThirtyGroupsOnTwoCards) {
  Rows rows;
  for (int g = 1; g <= 30; ++g)
    rows = testing::joined({rows, testing::completeGroup(std::to_string(g), 4 + g % 2, 1)});
  TableRequest request = testing::basicRequest();
  request.title = "THIRTY GROUPS";
  const CardDeck deck = buildCardDeck(
      request, testing::ratingsTable(testing::csvText({"group", "actor", "partner", "x"}, rows)),
      nullptr);
  const std::vector<std::string> setup = kolvan::testing::splitLines(deck.setupText);
  ASSERT_GT(setup.size(), 4u);
  std::string sizes;
  for (int g = 1; g <= 27; ++g) sizes += (g == 1 ? "" : " ") + std::string(g % 2 ? " 5" : " 4");
  EXPECT_EQ(setup[2], sizes);
  EXPECT_EQ(setup[2].size(), 80u);
  EXPECT_EQ(setup[3], " 4  5  4");
  const auto run = kolvan::testing::runProblem(deck.setupText, deck.dataText);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.listing.find("END OF PROCESSING FOR  30 GROUPS"), std::string::npos);
  EXPECT_EQ(run.listing.find("DATA STILL REMAIN"), std::string::npos);
  std::filesystem::remove_all(run.folder);
}

TEST(CardDeck, InstructionsNameTheResultFilesInTheirOrder) {
  CardDeck deck;
  EXPECT_EQ(deck.ioInstructions("setup.txt", "data.txt", "out.txt"),
            "setup.txt\ndata.txt\nout.txt\n");
  deck.resultFiles = {"constructs.out", "effects.out"};
  EXPECT_EQ(deck.ioInstructions("s", "d", "l"), "s\nd\nl\nconstructs.out\neffects.out\n");
  EXPECT_THROW(deck.ioInstructions(std::string(81, 'a'), "d", "l"), std::invalid_argument);
  EXPECT_THROW(deck.ioInstructions("s ", "d", "l"), std::invalid_argument);
}

}  // namespace
}  // namespace kolvan::table
