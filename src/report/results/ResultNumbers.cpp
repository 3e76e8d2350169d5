/*
 * Converts the numbers, tests and table codes of a result record to the text and optional values
 * that an output writer puts in its fields. Numbers that are not finite become "NA" or an empty
 * optional, so no "inf" or "nan" text comes out of the number functions.
 */
#include "report/results/ResultNumbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "numeric/StudentT.h"

namespace kolvan {

std::optional<double> storedReal(float value) {
  // Reading back the 9-digit text, rather than widening the float, makes the double agree with the
  // written text: 0.1f gives 0.100000001, not 0.10000000149011612.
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
  char text[32];
  // to_chars writes no terminating zero, so the string is built from the range up to result.ptr.
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::optional<double> pValue(const TestResult& test) {
  // The t distribution needs positive degrees of freedom, so zero or less gives no p value.
  if (test.degreesOfFreedom <= 0) return std::nullopt;
  const double t = test.t;
  const double df = test.degreesOfFreedom;
  return test.sides == TestSides::One ? upperTailPValue(t, df) : twoTailedPValue(t, df);
}

const char* tailsName(TestSides sides) { return sides == TestSides::One ? "one" : "two"; }

const char* tableKindName(int kind) {
  static const char* const names[] = {"actor_by_actor",
                                      "partner_by_partner",
                                      "actor_by_partner",
                                      "relationship_intrapersonal",
                                      "relationship_interpersonal",
                                      "personality_by_personality",
                                      "personality_by_actor",
                                      "personality_by_partner",
                                      "self_by_self",
                                      "self_by_actor",
                                      "self_by_partner",
                                      "personality_by_self",
                                      "self_by_self_net_of_effects"};
  // Kinds count from 1: kind 1 reads names[0] and kind 13 reads names[12], while 0 or 14 gives
  // "unknown".
  return kind >= 1 && kind <= 13 ? names[kind - 1] : "unknown";
}

const char* levelName(MatrixLevel level) {
  switch (level) {
    case MatrixLevel::StableConstructs: return "stable_constructs";
    case MatrixLevel::UnstableConstructs: return "unstable_constructs";
    default: return "variables";
  }
}

}  // namespace kolvan
