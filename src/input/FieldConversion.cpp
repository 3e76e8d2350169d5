#include "input/FieldConversion.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace kolvan {

namespace {

// Zeros past the end of the line that are spelled out under BZ; more of them
// change nothing but an implied power of ten, which is counted instead.
constexpr long kSpelledPadding = 64;

// The characters that count: leading blanks dropped; later blanks dropped
// (BN) or turned into zeros (BZ). Empty when the field is all blanks. Under
// BZ, padding zeros beyond those spelled out are returned in 'unspelled'.
std::string significant(Field field, bool blankZero, long& unspelled) {
  std::string out;
  out.reserve(field.text.size());
  bool started = false;
  for (const char c : field.text) {
    if (c == ' ') {
      if (started && blankZero) out.push_back('0');
      continue;
    }
    started = true;
    out.push_back(c);
  }
  unspelled = 0;
  if (started && blankZero) {
    const long spelled = std::min(field.padding, kSpelledPadding);
    out.append(static_cast<std::size_t>(spelled), '0');
    unspelled = field.padding - spelled;
  }
  return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The field as quoted in a message: its characters on the line, shortened.
std::string quoted(Field field) {
  constexpr std::size_t kShown = 40;
  if (field.text.size() <= kShown) return std::string(field.text);
  return std::string(field.text.substr(0, kShown)) + "...";
}

FieldResult bad(Field field, const char* why) {
  return FieldResult{false, std::string(why) + " '" + quoted(field) + "'"};
}

}  // namespace

FieldResult convertReal(Field field, int digits, int scale, bool blankZero, float& value) {
  long unspelled = 0;
  const std::string s = significant(field, blankZero, unspelled);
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
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q')
      ++i;
    else if (c != '+' && c != '-')
      return bad(field, "not a number:");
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
  // Zeros not spelled out only scale a mantissa that they end (no point, no exponent).
  const long more = point || hasExponent ? 0 : unspelled;
  long power = exponent + more - fraction - (hasExponent ? 0 : scale);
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

FieldResult convertInteger(Field field, bool blankZero, int& value) {
  long unspelled = 0;
  const std::string s = significant(field, blankZero, unspelled);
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
