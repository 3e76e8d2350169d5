// Plain decimal numbers: which texts are numbers, their values, and where the
// single-precision range of the format reader ends. The threshold is
// 2^128 - 2^103 = 340282356779733661637539395458142568448, half a unit above
// the largest float: from there on a value rounds to infinity.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "input/table/NumberText.h"

namespace kolvan::table {
namespace {

struct PlainCase {
  const char* text;
  bool plain;
};

class PlainNumbers : public ::testing::TestWithParam<PlainCase> {};

// The text is added to the failure message because these cases have no names of their own: the
// suite is instantiated without a name generator, and GoogleTest then numbers them.
TEST_P(PlainNumbers, AreRecognised) {
  EXPECT_EQ(isPlainNumber(GetParam().text), GetParam().plain) << GetParam().text;
}

// A number needs a digit on at least one side of the point, and an exponent needs a digit of its
// own. The whole text must match, so a leading blank, 'inf', 'nan' and '0x10', which strtod would
// take, are refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, PlainNumbers,
    ::testing::Values(PlainCase{"7", true}, PlainCase{"-7", true}, PlainCase{"+7", true},
                      PlainCase{"007", true}, PlainCase{"3.50", true}, PlainCase{".5", true},
                      PlainCase{"5.", true}, PlainCase{"1e3", true}, PlainCase{"1E-3", true},
                      PlainCase{"2.5e+10", true}, PlainCase{"", false}, PlainCase{".", false},
                      PlainCase{"-", false}, PlainCase{"+.", false}, PlainCase{"1e", false},
                      PlainCase{"1e+", false}, PlainCase{"1.2.3", false}, PlainCase{"1,5", false},
                      PlainCase{" 7", false}, PlainCase{"inf", false}, PlainCase{"nan", false},
                      PlainCase{"0x10", false}, PlainCase{"1d3", false}, PlainCase{"7 ", false}));

TEST(NumberText, Values) {
  EXPECT_EQ(plainNumberValue("007"), 7.0);
  EXPECT_EQ(plainNumberValue("-3.50"), -3.5);
  EXPECT_EQ(plainNumberValue("+.25e1"), 2.5);
  EXPECT_EQ(plainNumberValue("123456789012345"), 123456789012345.0);
  EXPECT_EQ(plainNumberValue("0.1"), 0.1);
  EXPECT_TRUE(std::isinf(plainNumberValue("1e400")));
  // Only the sign is checked here; the line above already covers the overflow to infinity.
  EXPECT_LT(plainNumberValue("-1e400"), 0.0);
  EXPECT_EQ(plainNumberValue("1e-400"), 0.0);
}

TEST(NumberText, SinglePrecisionRangeOfTheReader) {
  EXPECT_TRUE(readsAsSinglePrecision("3.4028235e38"));
  EXPECT_FALSE(readsAsSinglePrecision("3.4028236e38"));
  // These two texts differ by one in the last of 39 digits. Doubles of this size lie 2^75 apart,
  // so both would convert to the same double: the decision has to come from the digits.
  EXPECT_TRUE(readsAsSinglePrecision("340282356779733661637539395458142568447"));
  EXPECT_FALSE(readsAsSinglePrecision("340282356779733661637539395458142568448"));
  EXPECT_FALSE(readsAsSinglePrecision("-340282356779733661637539395458142568448.0"));
  EXPECT_TRUE(readsAsSinglePrecision("99999999999999999999999999999999999999"));  // 38 digits
  EXPECT_TRUE(readsAsSinglePrecision("1e-50"));                                   // reads as zero
  EXPECT_TRUE(readsAsSinglePrecision("-1e-50"));
  EXPECT_FALSE(readsAsSinglePrecision("1e400"));
  EXPECT_FALSE(readsAsSinglePrecision("+1e39"));
  EXPECT_EQ(singlePrecisionOf("+3.4028235e38"), FLT_MAX);
  EXPECT_EQ(singlePrecisionOf("-1e-50"), 0.0f);

  // The same threshold for a value that is already a double: 0x1.ffffffp+127 is 2^128 - 2^103
  // itself and gives no value, while the double just below it rounds down to FLT_MAX.
  EXPECT_EQ(singlePrecisionValue(0x1.fffffefffffffp+127), FLT_MAX);
  EXPECT_FALSE(singlePrecisionValue(0x1.ffffffp+127).has_value());
  EXPECT_FALSE(singlePrecisionValue(-INFINITY).has_value());
}

// The text has just enough digits to read back as the same float: a third needs eight, 0.1f only
// one.
TEST(NumberText, ShortestTexts) {
  EXPECT_EQ(shortestText(0.1f), "0.1");
  EXPECT_EQ(shortestText(static_cast<float>(1.0 / 3)), "0.33333334");
  EXPECT_EQ(shortestText(7.0), "7");
  EXPECT_EQ(shortestText(1e20f), "1e+20");
}

}  // namespace
}  // namespace kolvan::table
