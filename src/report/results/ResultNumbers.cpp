#include "report/results/ResultNumbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "layout/PlainText.h"

namespace kolvan {

std::optional<double> storedReal(float value) {
  if (!std::isfinite(value)) return std::nullopt;
  return std::strtod(storedRealText(value).c_str(), nullptr);
}

std::string storedRealText(float value) {
  if (!std::isfinite(value)) return "NA";
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", double(value));
  return text;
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
