// Group size cards of groups that differ in size: 27 sizes per line, the
// GROUP # listing, the rules per group and the subjects counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "SetupHarness.h"

namespace kolvan::testing {
namespace {

// Sizes in columns 1-2, 4-5, ..., 79-80, 27 to a line.
std::string sizeCards(const std::vector<int>& sizes) {
  std::string text;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    char field[8];
    std::snprintf(field, sizeof field, "%2d", sizes[i]);
    text += field;
    // The 27th size of a line and the last size of all end with a newline, the others with the
    // blank between two fields. A full line is 27 * 3 - 1 = 80 columns. When the count is a
    // multiple of 27 both conditions hold at once and still give a single newline.
    text += (i % 27 == 26 || i + 1 == sizes.size()) ? "\n" : " ";
  }
  return text;
}

// A number below 100 right-justified in two columns.
std::string i2(int value) {
  return value < 10 ? " " + std::to_string(value) : std::to_string(value);
}

// One line of the GROUP # listing: 8 blanks, I2, 8 blanks, I2.
std::string groupLine(const std::string& group, const std::string& size) {
  return sp(8) + group + sp(8) + size;
}

const Lines kUnequalEcho{sp(12) + "GROUP SIZES UNEQUAL", sp(12) + "NUMBER OF DYADIC VARIABLES:  1"};

// The problem card leaves out the group size, which makes the setup read size cards. Thirty sizes
// fill one line of 27 and put 3 on a second, and NEXT left unread shows that both lines and the
// names card were taken.
TEST(GroupSizeCards, ThirtyGroupsSpanTwoLines) {
  std::vector<int> sizes;
  int total = 0;
  for (int g = 1; g <= 30; ++g) {
    // The sizes run through 4 to 10, so the listing shows numbers of one and of two digits, and
    // none falls below the minimum of four.
    sizes.push_back(4 + g % 7);
    total += sizes.back();
  }
  const std::string cards = sizeCards(sizes);
  const SetupOutcome out = runSetup(Card{.dyadicCount = 1,
                                         .groupCount = 30,
                                         .inputPattern = 1,
                                         .outputOption = 2,
                                         .dropOption = 2,
                                         .droppedTotal = 2}
                                        .text() +
                                    cards + namesLine({"X"}) + "NEXT\n");
  ASSERT_FALSE(out.stopped);
  EXPECT_EQ(std::count(cards.begin(), cards.end(), '\n'), 2);
  Lines expected{"", "", sp(6) + "GROUP #     SIZE"};
  for (int g = 1; g <= 30; ++g) {
    expected.push_back(groupLine(i2(g), i2(sizes[static_cast<std::size_t>(g - 1)])));
  }
  expected.insert(expected.end(), {"", sp(6) + "DYADIC VARIABLE NAMES:  X"});
  ASSERT_GE(out.lines.size(), expected.size());
  EXPECT_EQ(Lines(out.lines.end() - static_cast<long>(expected.size()), out.lines.end()), expected);
  EXPECT_EQ(out.lines[0], kUnequalEcho[0]);
  EXPECT_EQ(out.tables.groupSizes(28), 4 + 28 % 7);
  EXPECT_EQ(out.tables.groupSizes(30), 6);
  EXPECT_FALSE(out.options.equalSizes());
  // The 30 sizes add up to 207, and the 2 dropped persons leave 205 subjects.
  EXPECT_EQ(out.options.subjectTotal, total - 2);
  EXPECT_EQ(out.options.subjectTotalReal, static_cast<float>(total - 2));
  EXPECT_EQ(out.unread, Lines{"NEXT"});
}

// The listing gives the group number two columns, and a number that does not fit is shown as
// asterisks. Group 100 is the only one here, so the line before the match must be that of group
// 99. The 100 groups of 4 also make 400 subjects.
TEST(GroupSizeCards, GroupNumbersFrom100AreAsterisks) {
  const SetupOutcome out = runSetup(
      Card{.dyadicCount = 1, .groupCount = 100, .inputPattern = 1, .outputOption = 2}.text() +
      sizeCards(std::vector<int>(100, 4)) + namesLine({"X"}));
  ASSERT_FALSE(out.stopped);
  const auto at = std::find(out.lines.begin(), out.lines.end(), groupLine("**", " 4"));
  ASSERT_NE(at, out.lines.end());
  EXPECT_EQ(*(at - 1), groupLine("99", " 4"));
  EXPECT_EQ(out.options.subjectTotal, 400);
}

// Group 2 is listed before its size is checked, so its line stands above the message, and group 3
// gets no line. The size card has been consumed by then, but the names card is still unread.
TEST(GroupSizeCards, ListingStopsAtTheFirstGroupBreakingTheRules) {
  const SetupOutcome out = runSetup(
      Card{.dyadicCount = 1, .groupCount = 3, .inputPattern = 1, .outputOption = 2}.text() +
      sizeCards({5, 2, 6}) + namesLine({"X"}));
  ASSERT_TRUE(out.stopped);
  const Lines expected =
      joined({"", "", sp(6) + "GROUP #     SIZE", groupLine(" 1", " 5"), groupLine(" 2", " 2"), "",
              sp(6) + "GROUP SIZE MUST BE AT LEAST FOUR"},
             kFatalLines);
  EXPECT_EQ(Lines(out.lines.end() - static_cast<long>(expected.size()), out.lines.end()), expected);
  EXPECT_EQ(out.unread, Lines{"X"});
}

// With reciprocity left out of the model the jackknife needs 4 persons instead of 5. The group of
// 4 therefore passes and the group of 3 stops the run, with a message that names both limits.
TEST(GroupSizeCards, EachGroupIsCheckedWithTheJackknifeAndReciprocityOptions) {
  const SetupOutcome out = runSetup(Card{.dyadicCount = 1,
                                         .groupCount = 2,
                                         .jackknife = 1,
                                         .inputPattern = 1,
                                         .outputOption = 2,
                                         .noReciprocity = 1}
                                        .text() +
                                    sizeCards({4, 3}) + namesLine({"X"}));
  ASSERT_TRUE(out.stopped);
  const Lines expected = joined({groupLine(" 1", " 4"), groupLine(" 2", " 3"), "",
                                 sp(6) + "MUST BE AT LEAST 5 PERSONS TO JACKKNIFE",
                                 sp(6) + "OR AT LEAST 4 IF NO RECIPROCITY IS ASSUMED"},
                                kFatalLines);
  EXPECT_EQ(Lines(out.lines.end() - static_cast<long>(expected.size()), out.lines.end()), expected);
}

}  // namespace
}  // namespace kolvan::testing
