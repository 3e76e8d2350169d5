#include "input/FieldConversion.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace kolvan {

namespace {

// The characters that count: leading blanks dropped; later blanks dropped
// (BN) or turned into zeros (BZ). Empty when the field is all blanks.
std::string significant(std::string_view field, bool blankZero) {
  std::string out;
  out.reserve(field.size());
  bool started = false;
  for (const char c : field) {
    if (c == ' ') {
      if (started && blankZero) out.push_back('0');
      continue;
    }
    started = true;
    out.push_back(c);
  }
  return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

FieldResult bad(std::string_view field, const char* why) {
  return FieldResult{false, std::string(why) + " '" + std::string(field) + "'"};
}

}  // namespace

FieldResult convertReal(std::string_view field, int digits, int scale, bool blankZero, float& value) {
  const std::string s = significant(field, blankZero);
  if (s.empty()) {
    value = 0.0f;
    return {};
  }
  std::size_t i = 0;
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
  std::string mantissa;
  bool point = false;
  long fraction = 0;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (isDigit(c)) {
      mantissa.push_back(c);
      if (point) ++fraction;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (mantissa.empty()) return bad(field, "not a number:");
  bool hasExponent = false;
  long exponent = 0;
  if (i < s.size()) {
    const char c = s[i];
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q') ++i;
    else if (c != '+' && c != '-') return bad(field, "not a number:");
    bool expNegative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
    if (i >= s.size()) return bad(field, "exponent without digits:");
    for (; i < s.size(); ++i) {
      if (!isDigit(s[i])) return bad(field, "not a number:");
      if (exponent < 100000000) exponent = exponent * 10 + (s[i] - '0');
    }
    if (expNegative) exponent = -exponent;
    hasExponent = true;
  }
  if (!point) fraction = digits;
  long power = exponent - fraction - (hasExponent ? 0 : scale);
  const auto firstNonZero = mantissa.find_first_not_of('0');
  if (firstNonZero == std::string::npos) {
    value = negative ? -0.0f : 0.0f;
    return {};
  }
  mantissa.erase(0, firstNonZero);
  // magnitude is below 10^(size + power); far outside the float range the
  // exponent is clamped so the text stays short.
  const long magnitude = static_cast<long>(mantissa.size()) + power;
  if (magnitude > 40) return bad(field, "value too large:");
  if (magnitude < -60) {
    value = negative ? -0.0f : 0.0f;
    return {};
  }
  std::string text = mantissa + "e" + std::to_string(power);
  float result = 0.0f;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
  if (error == std::errc::result_out_of_range) {
    if (magnitude > 0) return bad(field, "value too large:");
    result = 0.0f;
  } else if (error != std::errc() || end != text.data() + text.size() || std::isinf(result)) {
    return bad(field, "value too large:");
  }
  value = negative ? -result : result;
  return {};
}

FieldResult convertInteger(std::string_view field, bool blankZero, int& value) {
  const std::string s = significant(field, blankZero);
  if (s.empty()) {
    value = 0;
    return {};
  }
  std::size_t i = 0;
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
  if (i >= s.size()) return bad(field, "not an integer:");
  long long result = 0;
  for (; i < s.size(); ++i) {
    if (!isDigit(s[i])) return bad(field, "not an integer:");
    result = result * 10 + (s[i] - '0');
    if (result > std::numeric_limits<int>::max() + 1LL) return bad(field, "integer too large:");
  }
  if (negative) result = -result;
  if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min())
    return bad(field, "integer too large:");
  value = static_cast<int>(result);
  return {};
}

}  // namespace kolvan
