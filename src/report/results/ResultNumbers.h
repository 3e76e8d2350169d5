#pragma once
// Numbers of the result record as the JSON and CSV files write them: stored
// single-precision values with 9 significant digits (enough to give back the
// same float), values kept in double with the shortest text that gives back
// the same double, and the p value of each test.
#include <optional>
#include <string>

#include "model/Results.h"

namespace kolvan {

// The stored value as the double its 9-digit text reads as; empty when not finite.
std::optional<double> storedReal(float value);
// The same as text; "NA" when not finite.
std::string storedRealText(float value);

// A double as its shortest round-trip text; "NA" when not finite.
std::string doubleText(double value);

// The p value of a test: one-tailed (upper tail of the signed t) for a
// variance, two-tailed otherwise; empty without degrees of freedom.
std::optional<double> pValue(const TestResult& test);

// "one" or "two".
const char* tailsName(TestSides sides);

// The listing's name of a table kind, in words ("actor_by_actor").
const char* tableKindName(int kind);

// "variables", "stable_constructs" or "unstable_constructs".
const char* levelName(MatrixLevel level);

}  // namespace kolvan
