#pragma once
// Numbers written as decimal text, as a table holds them and as the format
// reader of the data records reads them.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kolvan::table {

// A plain decimal number: an optional sign, digits with at most one point
// (at least one digit), and an optional exponent, a letter e or E with an
// optionally signed integer. No blanks, no "inf" or "nan", no hexadecimal.
// Every such text is read by an F field of the data format as written.
bool isPlainNumber(std::string_view text);

// A number written with a decimal comma in place of the point ("3,5",
// "-0,25"): a plain number once its one comma is a point, and no point of its
// own. Such a text is a number under --decimal ','.
bool isDecimalCommaNumber(std::string_view text);

// The value of a plain number, correctly rounded to double; an infinity of
// the number's sign when it is beyond the double range.
double plainNumberValue(std::string_view text);

// Whether the data format reads the plain number without overflow: the
// value rounded to single precision (as the reader stores it) is finite.
// Asked of every value of a table: a short text without an exponent (at
// most 16 digits) is settled here, any other converted.
bool readsAsSinglePrecisionConverted(std::string_view text);
inline bool readsAsSinglePrecision(std::string_view text) {
  constexpr std::size_t kShortText = 16;
  if (text.size() > kShortText) return readsAsSinglePrecisionConverted(text);
  for (const char c : text)
    if (c == 'e' || c == 'E') return readsAsSinglePrecisionConverted(text);
  return true;
}

// The single-precision value the data format reads from a plain number
// that reads without overflow (correctly rounded, as the reader rounds).
float singlePrecisionOf(std::string_view text);

// A binary value rounded to single precision, or nothing when that overflows.
std::optional<float> singlePrecisionValue(double value);

// The shortest decimal text that reads back as exactly this value.
std::string shortestText(float value);
std::string shortestText(double value);

}  // namespace kolvan::table
