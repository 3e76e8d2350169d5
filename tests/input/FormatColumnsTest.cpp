// Where each value of a record stands under a format, found by reading through
// the format: the columns are those of the reading rules, counted by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/FormatColumns.h"

namespace kolvan {
namespace {

// "line:first-last descriptor" for every value.
std::vector<std::string> placesOf(const std::string& format, int values) {
  const RecordColumns record = recordColumns(parseFormat(format, FormatUse::Input), values);
  std::vector<std::string> places;
  for (const ValueColumns& value : record.values)
    places.push_back(std::to_string(value.recordLine) + ":" + std::to_string(value.firstColumn) +
                     "-" + std::to_string(value.firstColumn + value.width - 1) + " " +
                     value.descriptor);
  return places;
}

struct LayoutCase {
  const char* format;
  int values;
  long lines;
  std::vector<std::string> places;
};

class FormatColumnsLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(FormatColumnsLayout, PlacesEveryValue) {
  const LayoutCase& c = GetParam();
  const RecordColumns record = recordColumns(parseFormat(c.format, FormatUse::Input), c.values);
  EXPECT_EQ(record.problem, "") << c.format;
  EXPECT_EQ(record.lines, c.lines) << c.format;
  EXPECT_EQ(placesOf(c.format, c.values), c.places) << c.format;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, FormatColumnsLayout,
    ::testing::Values(
        // Three columns each, one after the other.
        LayoutCase{"(5F3.0)", 3, 1, {"1:1-3 5F3.0", "1:4-6 5F3.0", "1:7-9 5F3.0"}},
        // The slash starts the second variable on line 2.
        LayoutCase{
            "(2F2.0/2F2.0)", 4, 2, {"1:1-2 2F2.0", "1:3-4 2F2.0", "2:1-2 2F2.0", "2:3-4 2F2.0"}},
        // Skips and tabs: 2X leaves columns 1-2, T10 goes to column 10, TL4 back to 9.
        LayoutCase{
            "(2X,F2.0,T10,F3.1,TL4,F1.0)", 3, 1, {"1:3-4 F2.0", "1:10-12 F3.1", "1:9-9 F1.0"}},
        // Reversion: (2F2.0) reads two values a line.
        LayoutCase{"(2F2.0)", 3, 2, {"1:1-2 2F2.0", "1:3-4 2F2.0", "2:1-2 2F2.0"}},
        // Reversion to the last group: the leading 1X only once, then the group again.
        LayoutCase{"(1X,2(F1.0,1X))", 3, 2, {"1:2-2 F1.0", "1:4-4 F1.0", "2:1-1 F1.0"}},
        // Reading no value still takes a line.
        LayoutCase{"(F2.0)", 0, 1, {}}));

TEST(FormatColumns, AFormatThatCannotReadTheValuesSaysWhy) {
  // An integer descriptor cannot read a real value: the first value is placed, the second not.
  const RecordColumns mixed = recordColumns(parseFormat("(F2.0,I2)", FormatUse::Input), 2);
  EXPECT_EQ(mixed.values.size(), 1u);
  EXPECT_NE(mixed.problem.find("cannot read a real value"), std::string::npos) << mixed.problem;

  // A format whose every line is skipped would take lines without end.
  const RecordColumns endless = recordColumns(parseFormat("(F2.0,1000000/)", FormatUse::Input), 5);
  EXPECT_EQ(endless.values.size(), 1u);
  EXPECT_NE(endless.problem.find("more than 100000 lines"), std::string::npos) << endless.problem;
}

}  // namespace
}  // namespace kolvan
