#include "input/table/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace kolvan::table {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The smallest magnitude that rounds to infinity in single precision:
// half a unit in the last place above the largest float, 2^128 - 2^103.
constexpr double kSinglePrecisionOverflow = 0x1.ffffffp+127;

// Integers of up to 15 digits are exact in double: no library call needed.
constexpr std::size_t kExactIntegerDigits = 15;

}  // namespace

bool isPlainNumber(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return i == text.size();
}

double plainNumberValue(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.size() <= kExactIntegerDigits) {
    double whole = 0.0;
    bool onlyDigits = true;
    for (const char c : text) {
      if (!isDigit(c)) {
        onlyDigits = false;
        break;
      }
      whole = whole * 10.0 + (c - '0');
    }
    if (onlyDigits) return negative ? -whole : whole;
  }
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  (void)end;
  if (error == std::errc::result_out_of_range) {
    // Too large or too small for double: which, the exponent decides; a
    // leading digit count settles the text without an exponent.
    const std::size_t exponentAt = text.find_first_of("eE");
    bool large = true;
    if (exponentAt != std::string_view::npos)
      large = text.size() > exponentAt + 1 && text[exponentAt + 1] != '-';
    value = large ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -value : value;
}

bool readsAsSinglePrecisionConverted(std::string_view text) {
  // Without an exponent, at most 38 digits before the point stay below the
  // overflow threshold (about 3.4e38); only other texts need converting.
  std::size_t leading = 0;
  bool beforePoint = true;
  bool hasExponent = false;
  for (const char c : text) {
    if (c == 'e' || c == 'E') {
      hasExponent = true;
      break;
    }
    if (c == '.') beforePoint = false;
    if (beforePoint && isDigit(c) && (leading > 0 || c != '0')) ++leading;
  }
  if (!hasExponent && leading <= 38) return true;
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  float value = 0.0f;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  (void)end;
  if (error == std::errc::result_out_of_range)
    return std::fabs(plainNumberValue(text)) < 1.0;  // a tiny value reads as zero
  return error == std::errc() && std::isfinite(value);
}

float singlePrecisionOf(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  float value = 0.0f;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  (void)end;
  if (error != std::errc()) value = 0.0f;  // below the single-precision range
  return negative ? -value : value;
}

std::optional<float> singlePrecisionValue(double value) {
  if (!std::isfinite(value) || std::fabs(value) >= kSinglePrecisionOverflow) return std::nullopt;
  return static_cast<float>(value);
}

std::string shortestText(float value) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  (void)error;
  return std::string(text, end);
}

std::string shortestText(double value) {
  char text[40];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  (void)error;
  return std::string(text, end);
}

bool isDecimalCommaNumber(std::string_view text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos ||
      text.find('.') != std::string_view::npos)
    return false;
  std::string pointed(text);
  pointed[comma] = '.';
  return isPlainNumber(pointed);
}

}  // namespace kolvan::table
