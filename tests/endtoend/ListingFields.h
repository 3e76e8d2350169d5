#pragma once
// Fields of the listing as the tests read them: F editing done on its own, from
// the exact decimal expansion of a value (rounded half away from zero, no sign
// for a negative zero, asterisks when the field is too narrow), the numbers of
// the JSON document as the listing prints them, and the columns of a line.
#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace kolvan::testing {

using Json = nlohmann::json;

// Fw.d of a value as the listing prints it.
inline std::string fEdited(double value, int width, int decimals) {
  char exact[512];
  std::snprintf(exact, sizeof exact, "%.80f", std::fabs(value));
  std::string digits(exact);
  const auto point = digits.find('.');
  std::string kept = digits.substr(0, point) + digits.substr(point + 1, decimals);
  const char next = digits[point + 1 + static_cast<std::size_t>(decimals)];
  if (next >= '5') {
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9')
      kept[static_cast<std::size_t>(i--)] = '0';
    if (i < 0)
      kept.insert(kept.begin(), '1');
    else
      ++kept[static_cast<std::size_t>(i)];
  }
  const std::size_t integerDigits = kept.size() - static_cast<std::size_t>(decimals);
  std::string text = kept.substr(0, integerDigits) + "." + kept.substr(integerDigits);
  while (text.size() > static_cast<std::size_t>(decimals) + 2 && text[0] == '0') text.erase(0, 1);
  const bool zero = text.find_first_not_of("0.") == std::string::npos;
  if (value < 0 && !zero) text = "-" + text;
  if (text.size() > static_cast<std::size_t>(width))
    return std::string(static_cast<std::size_t>(width), '*');
  return text;
}

// A stored single-precision value: the JSON number read back as the float it was written from.
inline double stored(const Json& number) {
  if (number.is_null()) return std::numeric_limits<double>::quiet_NaN();
  return double(static_cast<float>(number.get<double>()));
}

// The t a test shows: 0 for an undefined test (no t, and its reason).
inline double shownT(const Json& test) {
  if (test["t"].is_null() && test.contains("reason")) return 0.0;
  return stored(test["t"]);
}

// The value a correlation or reliability shows: 0 when undefined, the sign when clamped.
inline double shownGuarded(const Json& value) {
  if (value["value"].is_null()) return 0.0;
  const double raw = stored(value["value"]);
  if (value["clamped"].get<bool>()) return raw > 0 ? 1.0 : -1.0;
  return raw;
}

inline std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The characters start..start+width-1 (0-based) of a line, blank-filled.
inline std::string columns(const std::string& line, int start, int width) {
  std::string padded = line;
  if (padded.size() < static_cast<std::size_t>(start + width))
    padded.resize(static_cast<std::size_t>(start + width), ' ');
  return padded.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(width));
}

}  // namespace kolvan::testing
