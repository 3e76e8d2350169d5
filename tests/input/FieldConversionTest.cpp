// Conversion of real fields to the nearest float, checked against the
// standard library's correctly rounded std::from_chars on the same decimal
// value written out as digits and a power of ten, and against floats worked
// out exactly for mantissas too long to keep whole.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "input/FieldConversion.h"

namespace kolvan {
namespace {

float nearest(const std::string& digits, int power) {
  const std::string text = digits + "e" + std::to_string(power);
  float value = 0.0f;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Digits without a point under Fw.d: the value is digits x 10^-d, for short
// mantissas near the limit of exact floats (2^24 = 16777216) and every d the
// short route takes and beyond, and with a scale factor that multiplies.
TEST(FieldConversion, ImpliedDecimalsGiveTheNearestFloat) {
  std::vector<std::string> mantissas = {"1",        "7",        "45",       "99",       "1005",
                                        "33333",    "9999999",  "12345678", "16777215", "16777216",
                                        "16777217", "16777219", "99999999", "100000001"};
  std::mt19937 random(11);
  for (int i = 0; i < 300; ++i)
    mantissas.push_back(std::to_string(std::uniform_int_distribution<int>(1, 99999999)(random)));
  for (const std::string& digits : mantissas) {
    for (int d = 0; d <= 12; ++d) {
      float value = -1.0f;
      ASSERT_TRUE(convertReal({digits, 0}, d, 0, false, value).ok);
      EXPECT_TRUE(sameBits(value, nearest(digits, -d))) << digits << " F." << d;
      // A scale factor k reads the value as digits x 10^(-d-k).
      ASSERT_TRUE(convertReal({"-" + digits, 0}, d, -3, false, value).ok);
      EXPECT_TRUE(sameBits(value, -nearest(digits, 3 - d))) << "-" << digits << " -3P F." << d;
    }
  }
}

// With a point or an exponent the digits say where the point stands.
TEST(FieldConversion, PointsAndExponentsGiveTheNearestFloat) {
  struct Case {
    const char* field;
    const char* digits;
    int power;
  };
  const Case cases[] = {{"0.1", "1", -1},
                        {"123.456", "123456", -3},
                        {"  4.5", "45", -1},
                        {"1.5E3", "15", 2},
                        {"2.5D-7", "25", -8},
                        {".0000012345678", "12345678", -13},
                        {"16777217.", "16777217", 0},
                        {"3.4028235E38", "34028235", 31}};
  for (const Case& c : cases) {
    float value = -1.0f;
    ASSERT_TRUE(convertReal({c.field, 0}, 2, 0, false, value).ok) << c.field;
    EXPECT_TRUE(sameBits(value, nearest(c.digits, c.power))) << c.field;
  }
}

// The exact decimal expansion of the point halfway between two neighbouring
// floats (glibc prints a double exactly), as d.ddd...e+x.
std::string halfwayText(float below) {
  const double halfway = (double(below) + double(std::nextafter(below, 1e30f))) / 2.0;
  char text[400];
  std::snprintf(text, sizeof text, "%.250e", halfway);
  std::string s(text);
  // drop the zeros that end the mantissa
  const std::size_t e = s.find('e');
  std::size_t last = e - 1;
  while (s[last] == '0') --last;
  return s.substr(0, last + 1) + s.substr(e);
}

// A mantissa with more digits than are kept still rounds as a whole: exactly
// halfway goes to the float with the even significand, and a last digit 1
// two hundred places further on goes up.
TEST(FieldConversion, LongMantissasRoundAsAWhole) {
  const float evenBelow[] = {1.0f, 3.0f, 16777216.0f, 1.0e-30f, 0.1f, 7.0e20f};
  for (float below : evenBelow) {
    // make the significand of `below` even, so that halfway rounds down to it
    int exponent = 0;
    const float significand = std::frexp(below, &exponent);
    if (static_cast<long>(std::ldexp(significand, 24)) % 2 != 0)
      below = std::nextafter(below, 0.0f);
    const float above = std::nextafter(below, 1e30f);
    const std::string halfway = halfwayText(below);
    const std::size_t e = halfway.find('e');
    const std::string longer =
        halfway.substr(0, e) + std::string(200, '0') + "1" + halfway.substr(e);
    SCOPED_TRACE(halfway);
    float value = 0.0f;
    ASSERT_TRUE(convertReal({halfway, 0}, 0, 0, false, value).ok);
    EXPECT_TRUE(sameBits(value, below));
    ASSERT_TRUE(convertReal({longer, 0}, 0, 0, false, value).ok);
    EXPECT_TRUE(sameBits(value, above));
    ASSERT_TRUE(convertReal({"-" + longer, 0}, 0, 0, false, value).ok);
    EXPECT_TRUE(sameBits(value, -above));
  }
}

// The shortcut for texts of few digits reads what convertReal reads from a
// field of the same text through Fw.0, bit for bit, and leaves every other
// text to it: texts at the edges of what it takes (eight significant digits,
// 2^24, ten decimals, signs, zeros) and random decimals of up to eight digits.
TEST(FieldConversion, ShortDecimalsReadAsTheirField) {
  std::vector<std::string> taken = {"0",     "7",        "-0",        "+5",        "2.50",
                                    ".5",    "5.",       "-0.05",     "000123",    "16777216",
                                    "0.0000000001",      "1234.5678", "-9999999",  "00.00",
                                    "12345678"};
  std::mt19937 random(5);
  for (int i = 0; i < 2000; ++i) {
    std::string digits = std::to_string(std::uniform_int_distribution<int>(0, 16777216)(random));
    const auto point = std::uniform_int_distribution<std::size_t>(0, digits.size())(random);
    if (point < digits.size()) digits.insert(point, ".");
    taken.push_back(i % 2 ? "-" + digits : digits);
  }
  for (const std::string& text : taken) {
    SCOPED_TRACE(text);
    const std::optional<float> shortcut = shortDecimalValue(text);
    ASSERT_TRUE(shortcut.has_value());
    float value = 0.0f;
    ASSERT_TRUE(convertReal({text, 0}, 0, 0, false, value).ok);
    EXPECT_TRUE(sameBits(*shortcut, value));
  }
  for (const char* text : {"", "-", ".", "1e5", "16777217", "123456789", "0.12345678901",
                           "1.5.", "1,5", " 1", "1 ", "--1", "0x10"})
    EXPECT_FALSE(shortDecimalValue(text).has_value()) << text;
}

}  // namespace
}  // namespace kolvan
