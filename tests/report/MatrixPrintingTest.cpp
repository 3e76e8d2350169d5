/*
 * Pins the exact text of labelled vectors and matrices. Values stand in 12-column fields, ten to a
 * band, and each band opens with an empty line and a line of column labels; a matrix repeats its
 * row labels in every band. The input values encode their own subscripts, so a value printed under
 * the wrong label changes the expected line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReportTestSupport.h"
#include "report/MatrixPrinting.h"

namespace kolvan {
namespace {

using testing::blanks;
using testing::CollectingPrinter;
using testing::makeLabels;

// Each label is exactly ten characters long, which labelLine relies on: it joins labels with two
// blanks and does no padding.
const Labels kTwenty =
    makeLabels({"VARIABLE01", "VARIABLE02", "VARIABLE03", "VARIABLE04", "VARIABLE05",
                "VARIABLE06", "VARIABLE07", "VARIABLE08", "VARIABLE09", "VARIABLE10",
                "VARIABLE11", "VARIABLE12", "VARIABLE13", "VARIABLE14", "VARIABLE15",
                "VARIABLE16", "VARIABLE17", "VARIABLE18", "VARIABLE19", "VARIABLE20"});

VariableVector oneToTwenty() {
  VariableVector v;
  for (int k = 1; k <= 20; ++k) v(k) = static_cast<float>(k);
  return v;
}

// 3 blanks, then "  VARIABLEkk" for k = first..last (12 columns each).
std::string labelLine(int indent, int first, int last) {
  std::string line = blanks(indent);
  for (int k = first; k <= last; ++k) line += "  " + kTwenty(k);
  return line;
}

TEST(PrintLabelledVector, TenValuesMakeOneBand) {
  CollectingPrinter out;
  printLabelledVector(out, oneToTwenty(), kTwenty, 10);
  const std::vector<std::string> expected = {
      "",
      labelLine(3, 1, 10),
      "         1.0000      2.0000      3.0000      4.0000      5.0000      6.0000      7.0000"
      "      8.0000      9.0000     10.0000",
  };
  EXPECT_EQ(out.lines, expected);
}

TEST(PrintLabelledVector, ElevenValuesOpenASecondBandOfOne) {
  CollectingPrinter out;
  printLabelledVector(out, oneToTwenty(), kTwenty, 11);
  // Two bands of three lines each: empty line, labels, values. The assertion stops the test before
  // the subscripts below could run past the end.
  ASSERT_EQ(out.lines.size(), 6u);
  EXPECT_EQ(out.lines[3], "");
  EXPECT_EQ(out.lines[4], "     VARIABLE11");
  EXPECT_EQ(out.lines[5], "        11.0000");
}

TEST(PrintLabelledVector, TwentyValuesMakeTwoFullBands) {
  CollectingPrinter out;
  printLabelledVector(out, oneToTwenty(), kTwenty, 20);
  ASSERT_EQ(out.lines.size(), 6u);
  EXPECT_EQ(out.lines[4], labelLine(3, 11, 20));
  EXPECT_EQ(
      out.lines[5],
      "        11.0000     12.0000     13.0000     14.0000     15.0000     16.0000     17.0000"
      "     18.0000     19.0000     20.0000");
}

TEST(PrintLabelledMatrix, SingleValueHasNoColumnHeading) {
  CollectingPrinter out;
  VariableMatrix m;
  m(1, 1) = -0.5f;
  // Column labels come before row labels in the initializer, and columns before rows. The one line
  // printed starts with ACTOR, the row label; PARTNER does not appear, nor does an empty line.
  printLabelledMatrix(out, m, {makeLabels({"PARTNER"}), makeLabels({"ACTOR"}), 1, 1});
  EXPECT_EQ(out.lines, std::vector<std::string>{"   ACTOR" + blanks(10) + "-0.5000"});
}

TEST(PrintLabelledMatrix, OneRowOfThreeColumnsHasAHeading) {
  CollectingPrinter out;
  VariableMatrix m;
  m(1, 1) = 0.25f;
  m(1, 2) = 1.0f;
  m(1, 3) = -12.125f;
  printLabelledMatrix(out, m,
                      {makeLabels({"COLUMN1", "COLUMN2", "COLUMN3"}), makeLabels({"ROW1"}), 3, 1});
  const std::vector<std::string> expected = {
      "",
      blanks(13) + "  COLUMN1     COLUMN2     COLUMN3",
      "   ROW1            0.2500      1.0000    -12.1250",
  };
  EXPECT_EQ(out.lines, expected);
}

TEST(PrintLabelledMatrix, TwelveColumnsBandTheRowsTwice) {
  CollectingPrinter out;
  VariableMatrix m;
  for (int i = 1; i <= 5; ++i) {
    // The value is row + column / 100, so 5.12 can only be row 5, column 12.
    for (int j = 1; j <= 12; ++j) m(i, j) = static_cast<float>(i) + 0.01f * static_cast<float>(j);
  }
  const Labels rows = makeLabels({"ROW1", "ROW2", "ROW3", "ROW4", "ROW5"});
  printLabelledMatrix(out, m, {kTwenty, rows, 12, 5});
  // Each band takes 7 lines, an empty one, the labels and 5 rows, so the second starts at index 7.
  ASSERT_EQ(out.lines.size(), 14u);
  EXPECT_EQ(out.lines[0], "");
  // The indent of 13 is 3 blanks plus the ten columns of the row label; a vector has no row label
  // and indents by 3.
  EXPECT_EQ(out.lines[1], labelLine(13, 1, 10));
  EXPECT_EQ(out.lines[2],
            "   ROW1            1.0100      1.0200      1.0300      1.0400      1.0500      1.0600"
            "      1.0700      1.0800      1.0900      1.1000");
  EXPECT_EQ(out.lines[7], "");
  EXPECT_EQ(out.lines[8], blanks(13) + "  VARIABLE11  VARIABLE12");
  EXPECT_EQ(out.lines[9], "   ROW1            1.1100      1.1200");
  EXPECT_EQ(out.lines[13], "   ROW5            5.1100      5.1200");
}

TEST(PrintLabelledMatrix, ValuesTooWideFillTheirFieldWithAsterisks) {
  CollectingPrinter out;
  VariableMatrix m;
  m(1, 1) = 100000.0f;
  m(1, 2) = -10000.0f;
  m(1, 3) = 12345.5f;
  printLabelledMatrix(out, m, {makeLabels({"A", "B", "C"}), makeLabels({"ROW"}), 3, 1});
  ASSERT_EQ(out.lines.size(), 3u);
  // A field is two blanks and ten characters with four decimals. 100000.0000 and -10000.0000 need
  // eleven characters and overflow, while 12345.5000 needs exactly ten and fits.
  EXPECT_EQ(out.lines[2], "   ROW         **********  **********  12345.5000");
}

}  // namespace
}  // namespace kolvan
