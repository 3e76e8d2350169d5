/*
 * Pins the layout of two listings of person data: actor and partner values side by side for each
 * person, and the square of scores of each actor with each partner. Both break lines that would
 * grow too wide, the first into numbered cards of five variables, the second into continuation
 * lines after thirteen partners. The helpers build values that encode person and variable, or
 * actor and partner, so a misplaced number is visible.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReportTestSupport.h"
#include "report/PersonTables.h"

namespace kolvan {
namespace {

using testing::blanks;
using testing::CollectingPrinter;
using testing::makeLabels;

const Labels kNames =
    makeLabels({"V01", "V02", "V03", "V04", "V05", "V06", "V07", "V08", "V09", "V10",
                "V11", "V12", "V13", "V14", "V15", "V16", "V17", "V18", "V19", "V20"});

// Actor-side value p + v/100, partner-side value -(p + v/100).
struct PersonValues {
  PersonMatrix actor;
  PersonMatrix partner;
  PersonValues() {
    // Filling every slot, not just the persons and variables a test prints, means that a loop
    // running past the given counts adds lines or values and fails the comparison.
    for (int p = 1; p <= kMaxPersons; ++p) {
      for (int v = 1; v <= kMaxVariables; ++v) {
        actor(p, v) = static_cast<float>(p) + 0.01f * static_cast<float>(v);
        partner(p, v) = -actor(p, v);
      }
    }
  }
};

TEST(PrintPersonPairs, SixVariablesMakeASecondCardOfOneVariable) {
  CollectingPrinter out;
  const PersonValues values;
  // The initializer gives group 3, 2 persons and 6 variables, then the actor and partner values.
  // Cards are the outer loop: both persons appear on card 1 before card 2 starts with its own
  // headings.
  printPersonPairs(out, {3, 2, 6, values.actor, values.partner}, kNames);
  const std::vector<std::string> expected = {
      " GROUP" + blanks(20) + "ACTOR FOLLOWED BY PARTNER",
      "    PERSON",
      "       CARD        V01" + blanks(19) + "V02" + blanks(19) + "V03" + blanks(19) + "V04" +
          blanks(19) + "V05",
      "   3  1  1     1.0100    -1.0100     1.0200    -1.0200     1.0300    -1.0300     1.0400"
      "    -1.0400     1.0500    -1.0500",
      "   3  2  1     2.0100    -2.0100     2.0200    -2.0200     2.0300    -2.0300     2.0400"
      "    -2.0400     2.0500    -2.0500",
      "    PERSON",
      "       CARD        V06",
      "   3  1  2     1.0600    -1.0600",
      "   3  2  2     2.0600    -2.0600",
  };
  EXPECT_EQ(out.lines, expected);
}

TEST(PrintPersonPairs, BandsByVariableCount) {
  struct Case {
    int variables;
    int cards;
  };
  // Five variables just fill one card, a sixth opens the second, and 20 fill four exactly.
  for (const Case c : {Case{5, 1}, Case{6, 2}, Case{20, 4}}) {
    CollectingPrinter out;
    const PersonValues values;
    printPersonPairs(out, {1, 3, c.variables, values.actor, values.partner}, kNames);
    // Title, then per card two heading lines and one line per person.
    ASSERT_EQ(out.lines.size(), static_cast<std::size_t>(1 + c.cards * (2 + 3))) << c.variables;
    // The first ten columns are group, person and card in widths 4, 3 and 3, so the last line must
    // belong to person 3 on the last card.
    EXPECT_EQ(out.lines.back().substr(0, 10), "   1  3  " + std::to_string(c.cards));
  }
}

TEST(PrintPersonPairs, LargeValueFitsItsElevenColumns) {
  CollectingPrinter out;
  PersonMatrix actor;
  PersonMatrix partner;
  actor(1, 1) = 10000.0f;
  partner(1, 1) = -1000.0f;
  printPersonPairs(out, {1, 1, 1, actor, partner}, kNames);
  // 10000.0000 takes ten characters, which leaves one blank in the field to separate it from the
  // card number.
  EXPECT_EQ(out.lines.back(), "   1  1  1 10000.0000 -1000.0000");
}

// One variable; cell (i, j) holds i + j / 1000.
RoundRobinData dyads(int n) {
  RoundRobinData data;
  data.persons = n;
  data.variables = 1;
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      // Scores print with three decimals, so the partner number j / 1000 stays readable for each
      // actor.
      data.scores(i, j, 1) = static_cast<float>(i) + 0.001f * static_cast<float>(j);
    }
  }
  return data;
}

TEST(PrintDyadSquares, FourPersons) {
  CollectingPrinter out;
  printDyadSquares(out, 7, dyads(4), kNames);
  const std::vector<std::string> expected = {
      "",
      blanks(19) + "V01",
      "  GROUP" + blanks(16) + "PARTNER",
      "    ACTOR     1       2       3       4",
      "    7  1   1.001   1.002   1.003   1.004",
      "    7  2   2.001   2.002   2.003   2.004",
      "    7  3   3.001   3.002   3.003   3.004",
      "    7  4   4.001   4.002   4.003   4.004",
  };
  EXPECT_EQ(out.lines, expected);
}

TEST(PrintDyadSquares, ThirteenPersonsFillTheLineAndLeaveABlankOne) {
  CollectingPrinter out;
  printDyadSquares(out, 1, dyads(13), kNames);
  // Name (2 lines), heading (2 lines + 1 blank), 13 actors of 2 lines each.
  ASSERT_EQ(out.lines.size(), 2u + 3u + 26u);
  EXPECT_EQ(out.lines[3],
            "    ACTOR     1       2       3       4       5       6       7       8       9      "
            "10      11      12      13");
  EXPECT_EQ(out.lines[4], "");
  EXPECT_EQ(out.lines[5],
            "    1  1   1.001   1.002   1.003   1.004   1.005   1.006   1.007   1.008   1.009"
            "   1.010   1.011   1.012   1.013");
  // Thirteen values of 8 columns fill the line, and an empty continuation line still follows every
  // actor. The last one is at index 2 + 3 + 26 - 1 = 30.
  EXPECT_EQ(out.lines[6], "");
  EXPECT_EQ(out.lines[30], "");
}

TEST(PrintDyadSquares, FourteenPersonsContinueUnderTheSamePartners) {
  CollectingPrinter out;
  RoundRobinData cube = dyads(14);
  cube.scores(2, 14, 1) = 10000.0f;  // too wide for F8.3
  printDyadSquares(out, 1, cube, kNames);
  // Partner 14 continues below partner 1, its number ending in the same column. Index 5 is actor
  // 1, so the continuations of actors 1 and 2 are at 6 and 8.
  EXPECT_EQ(out.lines[4], blanks(13) + "14");
  EXPECT_EQ(out.lines[6], blanks(8) + "   1.014");
  // 10000.000 needs nine characters, one more than the field, which is filled with asterisks.
  EXPECT_EQ(out.lines[8], blanks(8) + "********");
}

}  // namespace
}  // namespace kolvan
