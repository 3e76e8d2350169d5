#pragma once
// Numbers of the result record as the JSON and CSV files write them: stored
// single-precision values with 9 significant digits (enough to give back the
// same float), and values kept in double with the shortest text that gives
// back the same double.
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

// "one" or "two".
const char* tailsName(TestSides sides);

// "variables", "stable_constructs" or "unstable_constructs".
const char* levelName(MatrixLevel level);

}  // namespace kolvan
