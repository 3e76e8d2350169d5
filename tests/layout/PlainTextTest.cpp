// The text pieces every output shares: the one rounding of the listing and the
// page (the binary values from Python's decimal.Decimal), trimming, and the
// shortest text of a number.
#include <gtest/gtest.h>

#include <string>

#include "layout/OutputEditing.h"
#include "layout/PlainText.h"

namespace kolvan {
namespace {

TEST(RoundedDecimal, ExactTiesAwayFromZeroEverythingElseByItsBinaryValue) {
  struct Case {
    double magnitude;
    int digits;
    const char* text;
    const char* why;
  };
  const Case cases[] = {
      {0.125, 2, "0.13", "0.125 is exact in binary: a tie, away from zero"},
      {0.375, 2, "0.38", "exact tie"},
      {2.5, 0, "3", "a tie at no decimals, and no point"},
      {1.005, 2, "1.00", "1.005 is 1.00499999999999989... in binary: not a tie"},
      {0.0, 3, "0.000", "zero"},
      {2.675, 2, "2.67", "2.67499999999999982... in binary"},
      {123.4565, 3, "123.457", "123.45650000000000545... in binary"},
      {1e300, 0, "", "a long number keeps its 301 digits"},
  };
  for (const Case& c : cases) {
    const std::string text = roundedDecimal(c.magnitude, c.digits);
    if (c.magnitude == 1e300) {
      EXPECT_EQ(text.size(), 301u) << c.why;
      EXPECT_EQ(text.front(), '1') << c.why;
    } else {
      EXPECT_EQ(text, c.text) << c.why;
    }
  }
}

TEST(PlainText, TrimmingAndShortestText) {
  EXPECT_EQ(trimBlanks("  LIKING \t"), "LIKING");
  EXPECT_EQ(trimBlanks(" \tTRUST\t ", " "), "\tTRUST\t");  // spaces only, as a label is trimmed
  EXPECT_EQ(trimBlanks("   "), "");
  EXPECT_EQ(shortestText(0.1), "0.1");
  EXPECT_EQ(shortestText(0.1f), "0.1");  // the float nearest 0.1 in its own fewest digits
  EXPECT_EQ(shortestText(-2.5), "-2.5");
  EXPECT_EQ(shortestText(7.0), "7");
}

}  // namespace
}  // namespace kolvan
