#include "layout/OutputEditing.h"

#include <cmath>
#include <cstdio>

namespace kolvan {

namespace {

void stars(std::string& line, int width) { line.append(static_cast<std::size_t>(width), '*'); }

void rightJustify(std::string& line, std::string_view field, int width) {
  if (static_cast<int>(field.size()) > width) {
    stars(line, width);
    return;
  }
  line.append(static_cast<std::size_t>(width) - field.size(), ' ');
  line.append(field);
}

// True when |x| lies exactly halfway between two multiples of 10^-digits.
// With |x| = m 2^-s and m odd, x 10^d = m 5^d 2^(d-s) is a half exactly when s - d = 1.
bool isDecimalTie(double ax, int digits) {
  int exponent = 0;
  const double mantissa = std::frexp(ax, &exponent);
  auto m = static_cast<unsigned long long>(std::ldexp(mantissa, 53));
  int fractionBits = 53 - exponent;
  if (m == 0) return false;
  while ((m & 1u) == 0) {
    m >>= 1;
    --fractionBits;
  }
  return fractionBits - digits == 1;
}

}  // namespace

void editInteger(std::string& line, long long value, int width) {
  char buffer[32];
  const int n = std::snprintf(buffer, sizeof buffer, "%lld", value);
  rightJustify(line, std::string_view(buffer, static_cast<std::size_t>(n)), width);
}

std::string roundedDecimal(double magnitude, int digits) {
  if (digits > 60) digits = 60;
  if (digits < 0) digits = 0;
  // printf rounds the exact value and breaks exact ties to even; a tie is
  // moved to the next representable value above so that it rounds away from zero.
  if (magnitude != 0.0 && isDecimalTie(magnitude, digits))
    magnitude = std::nextafter(magnitude, HUGE_VAL);
  char buffer[400];
  const int n = std::snprintf(buffer, sizeof buffer, "%.*f", digits, magnitude);
  if (n < 0 || n >= static_cast<int>(sizeof buffer)) return {};
  return std::string(buffer, static_cast<std::size_t>(n));
}

void editFixed(std::string& line, double value, int width, int digits) {
  if (std::isnan(value)) {
    rightJustify(line, "NaN", width);
    return;
  }
  const bool negative = std::signbit(value);
  if (std::isinf(value)) {
    const char* text =
        width >= 9 ? (negative ? "-Infinity" : "Infinity") : (negative ? "-Inf" : "Inf");
    rightJustify(line, text, width);
    return;
  }
  std::string rounded = roundedDecimal(std::fabs(value), digits);
  if (rounded.empty()) {
    stars(line, width);
    return;
  }
  if (digits == 0) rounded += '.';
  std::string_view body(rounded);
  const bool allZero = body.find_first_not_of("0.") == std::string_view::npos;
  const bool minus = negative && !allZero;
  if (body.size() > 1 && body[0] == '0' && body[1] == '.' &&
      static_cast<int>(body.size()) + (minus ? 1 : 0) > width)
    body.remove_prefix(1);  // the optional zero before the point
  if (static_cast<int>(body.size()) + (minus ? 1 : 0) > width) {
    stars(line, width);
    return;
  }
  line.append(static_cast<std::size_t>(width) - body.size() - (minus ? 1 : 0), ' ');
  if (minus) line.push_back('-');
  line.append(body);
}

void editText(std::string& line, std::string_view text, int width) {
  if (width <= 0) {
    line.append(text);
  } else if (static_cast<int>(text.size()) >= width) {
    line.append(text.substr(0, static_cast<std::size_t>(width)));
  } else {
    line.append(static_cast<std::size_t>(width) - text.size(), ' ');
    line.append(text);
  }
}

}  // namespace kolvan
