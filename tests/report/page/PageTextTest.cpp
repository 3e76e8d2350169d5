/*
 * Checks how the page turns numbers and strings into text and how it picks round axis ticks. The
 * larger tests run a table of inputs and expected outputs through one function, and stream the
 * case's value or note into the failure message so that a failing row can be told from its
 * neighbours. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "report/page/ChartAxis.h"
#include "report/page/HtmlText.h"

namespace kolvan::page {
namespace {

struct FixedCase {
  double value;
  int decimals;
  const char* shown;
  const char* source;
};

// Exact binary expansions from Python's decimal.Decimal(value); the rounding rule
// (ties away from zero, no minus sign on a zero) is the listing's F editing.
TEST(PageTextFormatFixed, RoundsTheExactBinaryValueAsTheListingDoes) {
  // The exact ties tell this rule from rounding half to even, which would give 0.12 for 0.125 and
  // -2 for -2.5. The rows with 20 and -3 decimals pin the clamp of the decimals to 0..12.
  const FixedCase cases[] = {
      {1.5333, 3, "1.533", "1.53330000000000010729..."},
      {0.125, 2, "0.13", "exact tie, away from zero"},
      {-0.125, 2, "-0.13", "exact tie, away from zero"},
      {0.0625, 3, "0.063", "exact tie"},
      {0.3125, 3, "0.313", "exact tie"},
      {2.675, 2, "2.67", "2.67499999999999982236..."},
      {0.0005, 3, "0.001", "0.000500000000000000010408..."},
      {1.0005, 3, "1.000", "1.00049999999999994493..."},
      {9.9996, 3, "10.000", "9.99959999999999915587..., carry into a new digit"},
      {0.5, 0, "1", "exact tie"},
      {-2.5, 0, "-3", "exact tie"},
      {-0.00004, 3, "0.000", "a negative value rounding to zero has no sign"},
      {-0.0, 3, "0.000", "negative zero"},
      {static_cast<double>(0.1f), 4, "0.1000", "single 0.1 is 0.100000001490116..."},
      {1.0 / 3.0, 20, "0.333333333333", "decimals beyond 12 give 12"},
      {2.4, -3, "2", "negative decimals give 0"},
      {1e20, 1, "100000000000000000000.0", "1e20 is exact"},
  };
  for (const FixedCase& c : cases) {
    EXPECT_EQ(formatFixed(c.value, c.decimals), c.shown) << c.value << " (" << c.source << ")";
  }
}

TEST(PageTextFormatFixed, ValuesThatAreNotFiniteShowTheDash) {
  // The three bytes are the UTF-8 form of U+2013, the en dash.
  EXPECT_EQ(formatFixed(std::nan(""), 3), "\xE2\x80\x93");
  EXPECT_EQ(formatFixed(std::numeric_limits<double>::infinity(), 3), "\xE2\x80\x93");
}

TEST(PageTextFormatPValue, ThreeDecimalsOrBelowOneThousandth) {
  // 0.0004 would round to 0.000 and read as a p of zero, hence the bound. 0.0497 shows as 0.050,
  // so the text alone cannot tell whether p was below 0.05.
  EXPECT_EQ(formatPValue(0.0004), "< 0.001");
  EXPECT_EQ(formatPValue(0.0005), "0.001");  // rounds to 0.001, so it is shown as such
  EXPECT_EQ(formatPValue(0.0497), "0.050");
  EXPECT_EQ(formatPValue(1.0), "1.000");
}

struct EscapeCase {
  const char* text;
  const char* escaped;
  const char* what;
};

TEST(PageTextEscape, EscapesMarkupAndReplacesWhatHtmlForbids) {
  const char* const replacement = "\xEF\xBF\xBD";
  // Some literals are split after a hex escape because the escape takes every hex digit that
  // follows it. A character that decodes but is forbidden gives one replacement (C2 85), while a
  // malformed sequence gives one for each of its bytes (ED A0 80 gives three).
  const EscapeCase cases[] = {
      {"<script>alert(\"x\") & 'y'</script>",
       "&lt;script&gt;alert(&quot;x&quot;) &amp; &#39;y&#39;&lt;/script&gt;", "markup"},
      {"Gr\xC3\xB6\xC3\x9F"
       "e \xF0\x9F\x98\x80",
       "Gr\xC3\xB6\xC3\x9F"
       "e \xF0\x9F\x98\x80",
       "UTF-8 kept"},
      {"a\tb\nc", "a\tb\nc", "tab and line feed kept"},
      {"a\rb", "a b", "carriage return as a blank"},
      {"\xC4pfel", "\xEF\xBF\xBDpfel", "a Latin-1 byte"},
      {"a\x01"
       "b",
       "a\xEF\xBF\xBD"
       "b",
       "a control character"},
      {"\xC2\x85", "\xEF\xBF\xBD", "a C1 control (U+0085)"},
      {"\xC0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD", "an overlong NUL"},
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", "an encoded surrogate"},
      {"\xEF\xBF\xBE", "\xEF\xBF\xBD", "the noncharacter U+FFFE"},
      {"\xE2\x80", "\xEF\xBF\xBD\xEF\xBF\xBD", "a sequence cut short"},
  };
  for (const EscapeCase& c : cases) {
    EXPECT_EQ(escapeHtml(c.text), c.escaped) << c.what;
  }
  // A NUL ends a const char*, so this case cannot sit in the table; the explicit length 3 keeps
  // the byte after it.
  EXPECT_EQ(escapeHtml(std::string("a\0b", 3)), std::string("a") + replacement + "b");
}

struct TicksCase {
  double low;
  double high;
  double firstTick;
  double lastTick;
  std::size_t count;
  int decimals;
};

// Worked by hand: the step is the first of 1, 2, 2.5, 5 (times a power of ten) not
// below (high - low) / wanted, and the ticks run over whole steps around the range.
TEST(PageAxisTicks, RoundStepsCoverTheRange) {
  // The count is (last - first) / step + 1: the first row has (8 - -2) / 2 + 1 = 6 ticks. The
  // wanted number, 5, therefore sets the step and is not the number of ticks.
  const TicksCase cases[] = {
      {-0.722, 6.339, -2.0, 8.0, 6, 0},  // raw step 1.41 -> 2
      {0.0, 1.0, 0.0, 1.0, 6, 1},        // raw step 0.2 -> 0.2
      {0.0, 1.2, 0.0, 1.25, 6, 2},       // raw step 0.24 -> 0.25, which needs two decimals
      {0.0, 0.0, -1.0, 1.0, 5, 1},       // empty range widened to -1..1, step 0.5
      {-0.5, 2.47, -1.0, 3.0, 5, 0},     // raw step 0.594: above 0.5, so 1
  };
  for (const TicksCase& c : cases) {
    const AxisTicks ticks = roundTicks(c.low, c.high, 5);
    // Stops the test on an empty list, because front() and back() below need an element.
    ASSERT_FALSE(ticks.values.empty());
    EXPECT_NEAR(ticks.values.front(), c.firstTick, 1e-12) << c.low << ".." << c.high;
    EXPECT_NEAR(ticks.values.back(), c.lastTick, 1e-12) << c.low << ".." << c.high;
    EXPECT_EQ(ticks.values.size(), c.count) << c.low << ".." << c.high;
    EXPECT_EQ(ticks.decimals, c.decimals) << c.low << ".." << c.high;
  }
}

TEST(PageAxisTicks, BoundsThatAreNotFiniteStillGiveAnAxis) {
  const AxisTicks ticks = roundTicks(std::nan(""), std::numeric_limits<double>::infinity(), 5);
  // Without this check the loop below would pass on an empty list.
  ASSERT_FALSE(ticks.values.empty());
  for (const double value : ticks.values) EXPECT_TRUE(std::isfinite(value));
  EXPECT_LE(ticks.values.size(), 12u);
}

}  // namespace
}  // namespace kolvan::page
