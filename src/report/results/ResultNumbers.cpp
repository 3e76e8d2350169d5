/*
 * Turns numbers and a few enumerators of the result record into text, with NA for a number that is
 * not finite.
 */
#include "report/results/ResultNumbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "layout/PlainText.h"

namespace kolvan {

std::optional<double> storedReal(float value) {
  if (!std::isfinite(value)) return std::nullopt;
  // Going through the text makes both forms agree: 0.1f gives 0.100000001, not the longer
  // 0.10000000149011612 of a direct conversion.
  return std::strtod(storedRealText(value).c_str(), nullptr);
}

std::string storedRealText(float value) {
  if (!std::isfinite(value)) return "NA";
  // As printf's %.9g in the C locale; the effect files write millions of them.
  char text[32];
  // The longest result, such as -1.17549435e-38, has 15 characters and fits the buffer.
  const auto written = std::to_chars(text, text + sizeof text, double(value),
                                     std::chars_format::general, 9);
  return std::string(text, written.ptr);
}

std::string doubleText(double value) {
  if (!std::isfinite(value)) return "NA";
  return shortestText(value);
}

const char* tailsName(TestSides sides) { return sides == TestSides::One ? "one" : "two"; }

const char* levelName(MatrixLevel level) {
  switch (level) {
    case MatrixLevel::StableConstructs: return "stable_constructs";
    case MatrixLevel::UnstableConstructs: return "unstable_constructs";
    default: return "variables";
  }
}

}  // namespace kolvan
