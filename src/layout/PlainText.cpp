/*
 * Trims text as a view into the caller's characters, and formats both floating-point types through
 * one std::to_chars template.
 */
#include "layout/PlainText.h"

#include <charconv>

namespace kolvan {

namespace {

template <typename Number>
std::string shortest(Number value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  // to_chars writes no terminating null, so result.ptr marks the end.
  return std::string(text, result.ptr);
}

}  // namespace

std::string_view trimBlanks(std::string_view text, std::string_view blanks) {
  const auto first = text.find_first_not_of(blanks);
  // All-blank or empty text stops here; substr(npos) would throw.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string shortestText(double value) { return shortest(value); }
// Widening 0.1f to double first would give "0.10000000149011612", not "0.1".
std::string shortestText(float value) { return shortest(value); }

}  // namespace kolvan
