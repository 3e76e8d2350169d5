// Formats with huge repeat counts, deep nesting and many line ends: they are
// parsed in bounded space and read as the rules say, in time that does not
// grow with the repeat counts of groups that hold no data descriptor.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ReadingSupport.h"
#include "layout/FormatWalker.h"

namespace kolvan {
namespace {

using testing::readReals;

std::string fileText(const std::string& name) {
  std::ifstream in(std::string(KOLVAN_TEST_DATA) + "/robustness/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Found by fuzzing: nested repeat counts of 726 overflowed the count of edit
// steps of a layout. A layout that long is refused; for reading the format is legal.
TEST(FormatRepeats, NestedRepeatCountsDoNotOverflowTheExpansionCount) {
  const std::string text = fileText("format-nested-repeats-overflow.txt");
  ASSERT_FALSE(text.empty());
  EXPECT_THROW(parseFormat(text, FormatUse::Output), FormatError);
  EXPECT_NO_THROW(parseFormat(text, FormatUse::Input));
}

TEST(FormatRepeats, RepeatedLineEndIsOneItem) {
  // 999999/ once made 999999 items; a format of 40 of them would take gigabytes.
  std::string text = "(";
  for (int i = 0; i < 40; ++i) text += "999999/";
  text += ")";
  EXPECT_EQ(parseFormat(text, FormatUse::Input).items.size(), 40u);
  EXPECT_EQ(readReals("(2/,F2.0)", " 1\n 2\n 3\n", 1).values[0], 3.0f);  // two line ends
}

TEST(FormatRepeats, GroupWithoutDataIsHandedOutWhole) {
  const Format format = parseFormat("(99999(9(1X)),F4.0)", FormatUse::Input);
  FormatWalker walker(format);
  const EditItem* first = walker.next();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->kind, EditKind::GroupOpen);
  EXPECT_TRUE(first->controlOnly);
  EXPECT_EQ(first->effect.shift, 99999L * 9);
  const EditItem* second = walker.next();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->kind, EditKind::Fixed);
  EXPECT_EQ(walker.next(), nullptr);
}

TEST(FormatRepeats, HugeSkipOfAGroupReadsTheFieldItReaches) {
  // 99999 × 9 columns skipped, then F4.0 in columns 899992-899995.
  const std::string line = std::string(899991, ' ') + "  12" + "\n";
  EXPECT_EQ(readReals("(99999(9(1X)),F4.0)", line, 1).values[0], 12.0f);
  EXPECT_EQ(readReals("(99999(9(1X)),F4.0)", " 7\n", 1).values[0],
            0.0f);  // beyond the line: blanks
}

// A format with groups of control edits reads like the same format written
// out edit by edit (the right column derived by hand from the positioning rules).
struct Expansion {
  const char* grouped;
  const char* expanded;
  const char* line;
  std::size_t count;
};

class ControlGroups : public ::testing::TestWithParam<Expansion> {};

TEST_P(ControlGroups, ReadLikeTheirExpansion) {
  const Expansion& c = GetParam();
  const auto grouped = readReals(c.grouped, c.line, c.count);
  const auto expanded = readReals(c.expanded, c.line, c.count);
  EXPECT_EQ(grouped.result, expanded.result) << c.grouped;
  EXPECT_EQ(grouped.values, expanded.values) << c.grouped;
}

INSTANTIATE_TEST_SUITE_P(
    Robustness, ControlGroups,
    ::testing::Values(
        Expansion{"(3(2X,TL1),F1.0)", "(2X,TL1,2X,TL1,2X,TL1,F1.0)", "1234567", 1},  // column 4
        Expansion{"(T6,4(TL2),F1.0)", "(T6,TL2,TL2,TL2,TL2,F1.0)", "1234567",
                  1},  // stops at column 1
        Expansion{"(T3,2(TL5,TR1),F1.0)", "(T3,TL5,TR1,TL5,TR1,F1.0)", "1234567", 1},
        Expansion{"(2(T5,1X),F1.0)", "(T5,1X,T5,1X,F1.0)", "1234567", 1},  // column 6
        Expansion{"(F1.0,2(2(TR1),T2),F1.0)", "(F1.0,TR1,TR1,T2,TR1,TR1,T2,F1.0)", "1234567", 2},
        Expansion{"(2(1P,BZ),F3.0,2(BN))", "(1P,BZ,1P,BZ,F3.0,BN,BN)", "1 ", 1},  // 10 / 10
        Expansion{"(F1.0,3(:,1X),F1.0)", "(F1.0,:,1X,:,1X,:,1X,F1.0)", "1234567",
                  1},  // stops at ':'
        Expansion{"(F1.0,3(:,1X),F1.0)", "(F1.0,:,1X,:,1X,:,1X,F1.0)", "1234567", 2},
        Expansion{"(2(F1.0,2(1X)))", "(F1.0,1X,1X,F1.0,1X,1X)", "1234567\n89\n", 3}));  // reversion

}  // namespace
}  // namespace kolvan
