// The construct cards: the listing of each construct with its indicators,
// every fault reported before the stop, and the tables for the analysis.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "SetupHarness.h"
#include "input/table/ConstructDefinitions.h"

namespace kolvan::testing {
namespace {

using Table = std::vector<std::vector<int>>;

// One design of constructs with the outcome expected of it. constructOf and indicatorNumber run
// side by side, entry i - 1 of both belonging to variable Vi. Two tests share the cases: the first
// punches the design on cards and compares the listing, the stop and the pair tables, the second
// writes it as a --constructs text and compares only whether it is refused.
struct ConstructCase {
  const char* name;
  int constructCount;
  std::vector<int> constructOf;  // one per dyadic variable V1, V2, ...
  std::vector<int> indicatorNumber;
  Lines expected;  // the lines after the construct heading
  // True when the fatal lines follow the expected lines. For a design that a table can state, this
  // is also whether the table route must report a problem.
  bool stopped;
  // Entry [a][b] belongs to constructs a + 1 and b + 1. In these cases the diagonal holds n * (n -
  // 1) for n indicators, so 3 give 6, but 1 for a single indicator. Off the diagonal stands the
  // product of the two counts less the pairs with equal numbers: 3 * 3 - 3 = 6, or 2 * 2 - 1 = 3
  // with one match.
  Table indicatorPairs{};  // checked when the cards are accepted
  // Off the diagonal this counts the pairs with equal numbers in two constructs, and on it the
  // indicators of the construct. A construct with a single indicator gets 0 in both places, even
  // when its number matches one elsewhere.
  Table errorPairs{};
  // In the cases below this is 1 just where errorPairs has a nonzero entry off the diagonal. It is
  // compared only when the case gives pair tables.
  float hasCorrelatedErrors = 0.0f;
  // GoogleTest finds this function by argument-dependent lookup and prints the case's name in a
  // failure message instead of the bytes of the object.
  friend void PrintTo(const ConstructCase& c, std::ostream* os) { *os << c.name; }
};

// Two columns to a number with nothing between them, so {1, 1, 25} becomes " 1 125".
std::string numbersCard(const std::vector<int>& numbers) {
  std::string text;
  for (int n : numbers) {
    char field[8];
    std::snprintf(field, sizeof field, "%2d", n);
    text += field;
  }
  return text + "\n";
}

// The nine blanks fit a name of two characters: the name is filled up to 10 columns and one more
// blank follows. The count comes as text that already has its leading blank, as in " 3".
std::string countLine(const std::string& construct, const std::string& count) {
  return sp(5) + "NUMBER OF INDICATORS OF CONSTRUCT " + construct + sp(9) + "IS " + count;
}
std::string indicatorLine(const std::string& variable, int number) {
  return sp(9) + variable + sp(9) + "IS INDICATOR  " + std::to_string(number);
}
const std::string kCardsError = sp(5) + "ERROR IN CONSTRUCT CARDS";

// In the cases that stop, a fault stands beside the variable or pair of constructs it concerns,
// the listing still goes on to the last construct, and kCardsError comes once at the end.
// MoreConstructsThanVariables differs: its one message takes the place of the listing, and it
// gives no pair tables to compare.
const ConstructCase kConstructCases[] = {
    {"ThreeAndThreeAllCorrelated",
     2,
     {1, 1, 1, 2, 2, 2},
     {1, 2, 3, 1, 2, 3},
     {"", countLine("C1", " 3"), indicatorLine("V1", 1), indicatorLine("V2", 2),
      indicatorLine("V3", 3), "", countLine("C2", " 3"), indicatorLine("V4", 1),
      indicatorLine("V5", 2), indicatorLine("V6", 3)},
     false,
     {{6, 6}, {6, 6}},
     {{3, 3}, {3, 3}},
     1.0f},
    {"SameNumberTwiceInOneConstruct",
     2,
     {1, 1, 1, 2, 2, 2},
     {1, 2, 2, 1, 2, 3},
     {"", countLine("C1", " 3"), indicatorLine("V1", 1), indicatorLine("V2", 2), "",
      sp(5) + "INDICATORS OF THE SAME CONSTRUCT CANNOT HAVE CORRELATED ERROR",
      sp(10) + "V3" + sp(9) + "AND V2" + sp(9) + "DO", indicatorLine("V3", 2), "",
      countLine("C2", " 3"), indicatorLine("V4", 1), indicatorLine("V5", 2), indicatorLine("V6", 3),
      kCardsError},
     true,
     {{6, 6}, {6, 6}},
     {{3, 3}, {3, 3}},
     1.0f},
    {"OneMatchForTwoIndicators",
     2,
     {1, 1, 2, 2},
     {1, 2, 1, 3},
     {"", countLine("C1", " 2"), indicatorLine("V1", 1), indicatorLine("V2", 2), "",
      countLine("C2", " 2"), indicatorLine("V3", 1), indicatorLine("V4", 3), "",
      sp(5) + "EACH INDICATOR OF CONSTRUCT C1", sp(8) + "MUST CORRELATE WITH ONE INDICATOR OF C2",
      "", kCardsError},
     true,
     {{2, 3}, {3, 2}},
     {{2, 1}, {1, 2}},
     1.0f},
    {"CorrelatedErrorsWithUnequalCounts",
     2,
     {1, 1, 2, 2, 2},
     {1, 2, 1, 2, 3},
     {"", countLine("C1", " 2"), indicatorLine("V1", 1), indicatorLine("V2", 2), "",
      countLine("C2", " 3"), indicatorLine("V3", 1), indicatorLine("V4", 2), indicatorLine("V5", 3),
      "", sp(5) + "FOR CORRELATED ERRORS THE NUMBER OF INDICATORS MUST BE THE SAME",
      sp(10) + "C1" + sp(9) + "HAS  2 AND C2" + sp(9) + "HAS 3", kCardsError},
     true,
     {{2, 4}, {4, 6}},
     {{2, 2}, {2, 3}},
     1.0f},
    {"SingleIndicatorNeverCorrelates",
     2,
     {1, 2, 2},
     {1, 1, 2},
     {"", countLine("C1", " 1"), indicatorLine("V1", 1), "", countLine("C2", " 2"),
      indicatorLine("V2", 1), indicatorLine("V3", 2)},
     false,
     {{1, 2}, {2, 2}},
     {{0, 0}, {0, 2}},
     0.0f},
    {"NoConstructZero",
     1,
     {0, 1, 1},
     {1, 1, 2},
     {"", sp(8) + "THERE IS NO CONSTRUCT   0 FOR V1", "", countLine("C1", " 2"),
      indicatorLine("V2", 1), indicatorLine("V3", 2), kCardsError},
     true,
     {{2}},
     {{2}},
     0.0f},
    {"EveryFaultReportedBeforeTheStop",
     2,
     {1, 1, 25},
     {1, 0, 1},
     {"", sp(8) + "THERE IS NO CONSTRUCT  25 FOR V3", "", countLine("C1", " 2"),
      indicatorLine("V1", 1), "", sp(5) + "ERROR IN CORRELATED INDICATOR CARD FOR V2",
      indicatorLine("V2", 0), "", countLine("C2", " 0"), kCardsError},
     true,
     {{2, 0}, {0, 0}},
     {{2, 0}, {0, 0}},
     0.0f},
    {"MoreConstructsThanVariables",
     3,
     {1, 2},
     {1, 1},
     {sp(5) + "NUMBER OF CONSTRUCTS MUST BE GREATER THAN VARIABLES"},
     true},
};

class ConstructCards : public ::testing::TestWithParam<ConstructCase> {};

TEST_P(ConstructCards, ListsChecksAndTabulates) {
  const ConstructCase& c = GetParam();
  const int variables = static_cast<int>(c.constructOf.size());
  Lines dyadic, constructs;
  for (int i = 1; i <= variables; ++i) dyadic.push_back("V" + std::to_string(i));
  for (int k = 1; k <= c.constructCount; ++k) constructs.push_back("C" + std::to_string(k));
  const Card card{.groupSize = 5,
                  .dyadicCount = variables,
                  .groupCount = 2,
                  .outputOption = 2,
                  .constructCount = c.constructCount};
  // The order is fixed by what the setup reads: problem card, dyadic names, construct of each
  // variable, indicator numbers, construct names. NEXT stands behind them to show where reading
  // ended.
  const SetupOutcome out =
      runSetup(card.text() + namesLine(dyadic) + numbersCard(c.constructOf) +
               numbersCard(c.indicatorNumber) + namesLine(constructs) + "NEXT\n");
  EXPECT_EQ(out.stopped, c.stopped);
  const Lines heading{"", "", sp(10) + "****CONSTRUCT SPECIFICATIONS****", ""};
  const Lines expected = joined(joined(heading, c.expected), c.stopped ? kFatalLines : Lines{});
  // Without this check a listing that is too short would put the start of the range below before
  // its beginning. Only the tail is compared, because the echo of the problem card comes first.
  ASSERT_GE(out.lines.size(), expected.size());
  EXPECT_EQ(Lines(out.lines.end() - static_cast<long>(expected.size()), out.lines.end()), expected);
  // This holds for the stopped cases too: the construct names card, the last of the set, is still
  // read before the run stops.
  EXPECT_EQ(out.unread, Lines{"NEXT"});
  // Both tables are square and of the same size, so the size of indicatorPairs bounds both loops
  // for errorPairs as well. A case without tables skips them.
  for (std::size_t a = 0; a < c.indicatorPairs.size(); ++a) {
    const int ia = static_cast<int>(a) + 1;
    for (std::size_t b = 0; b < c.indicatorPairs.size(); ++b) {
      const int ib = static_cast<int>(b) + 1;
      EXPECT_EQ(out.tables.indicatorPairs(ia, ib), c.indicatorPairs[a][b]) << a << "," << b;
      EXPECT_EQ(out.tables.errorPairs(ia, ib), c.errorPairs[a][b]) << a << "," << b;
    }
  }
  if (!c.indicatorPairs.empty()) {
    EXPECT_EQ(out.tables.hasCorrelatedErrors, c.hasCorrelatedErrors);
  }
}

// The generated names become part of the test names, so they must be unique and made of letters,
// digits or underscores. GoogleTest combines cases and test bodies when the program starts, so the
// TEST_P further down runs on these cases too.
INSTANTIATE_TEST_SUITE_P(Cases, ConstructCards, ::testing::ValuesIn(kConstructCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A table's --constructs are checked by the same rules: of the designs a table
// can state (every variable in one construct 1..C, numbers from 1), it refuses
// exactly those whose cards stop the run.
TEST_P(ConstructCards, TheTableRouteRefusesTheSameDesigns) {
  const ConstructCase& c = GetParam();
  const int variables = static_cast<int>(c.constructOf.size());
  std::vector<std::string> names;
  std::string definitions;
  // Builds the text construct by construct: ThreeAndThreeAllCorrelated becomes
  // "C1=V1:1,V2:2,V3:3;C2=V4:1,V5:2,V6:3". first starts anew for each construct, so that commas
  // stand only between its variables.
  for (int k = 1; k <= c.constructCount; ++k) {
    definitions += (k > 1 ? ";C" : "C") + std::to_string(k) + "=";
    bool first = true;
    for (int i = 1; i <= variables; ++i) {
      if (c.constructOf[static_cast<std::size_t>(i - 1)] != k) continue;
      definitions += (first ? "V" : ",V") + std::to_string(i) + ":" +
                     std::to_string(c.indicatorNumber[static_cast<std::size_t>(i - 1)]);
      first = false;
    }
  }
  for (int i = 1; i <= variables; ++i) names.push_back("V" + std::to_string(i));
  // Three cases fail this test: NoConstructZero has a variable in construct 0,
  // EveryFaultReportedBeforeTheStop has construct 25 and number 0, and MoreConstructsThanVariables
  // has 3 constructs for 2 variables. The other five go on to the comparison.
  const bool stated =
      c.constructCount <= variables &&
      std::all_of(c.constructOf.begin(), c.constructOf.end(),
                  [&c](int k) { return k >= 1 && k <= c.constructCount; }) &&
      std::all_of(c.indicatorNumber.begin(), c.indicatorNumber.end(), [](int n) { return n >= 1; });
  if (!stated) GTEST_SKIP() << "not a design a table can state";
  table::ProblemList problems;
  // Parsing and layout add to the same list, so a fault found in either step counts as a refusal.
  table::layOutConstructs(table::parseConstructs(definitions, problems), names, problems);
  EXPECT_EQ(!problems.empty(), c.stopped) << definitions;
}

// The first card puts V1 in construct 1 and V2 and V3 in construct 2, the second numbers them 1, 1
// and 2. The counts must therefore be 1 and 2, with the tables indexed from 1.
TEST(ConstructCards, DesignationsAndIndicatorNumbersAreKept) {
  const SetupOutcome out =
      runSetup(Card{.groupSize = 5, .dyadicCount = 3, .groupCount = 2, .constructCount = 2}.text() +
               namesLine({"V1", "V2", "V3"}) + " 1 2 2\n 1 1 2\n" + namesLine({"FIRST", "SECOND"}));
  ASSERT_FALSE(out.stopped);
  EXPECT_EQ(out.tables.constructOf(3), 2);
  EXPECT_EQ(out.tables.indicatorNumber(3), 2);
  EXPECT_EQ(out.tables.indicatorCount(1), 1);
  EXPECT_EQ(out.tables.indicatorCount(2), 2);
  // A name is kept at its full 10 columns, so four blanks follow the six letters.
  EXPECT_EQ(out.tables.constructNames(2), "SECOND    ");
}

// The line " 1" would pass as a construct designation for the one variable. That it stays unread
// shows that the setup asks for such a card only when the construct count calls for it.
TEST(ConstructCards, NoConstructsReadNoConstructCards) {
  const SetupOutcome out = runSetup(Card{.groupSize = 5, .dyadicCount = 1, .groupCount = 2}.text() +
                                    namesLine({"X"}) + " 1\n");
  EXPECT_FALSE(out.stopped);
  EXPECT_EQ(out.unread, Lines{" 1"});
  EXPECT_EQ(out.tables.hasCorrelatedErrors, 0.0f);
}

}  // namespace
}  // namespace kolvan::testing
