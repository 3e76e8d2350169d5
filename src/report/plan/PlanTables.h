#pragma once
// The results of a planning run as a text table (standard output) and as CSV,
// one row per design, component and test.
#include <string>

#include "model/StudyPlan.h"

namespace kolvan {

// The assumptions in words, then a table per component (a row per design and
// test), then the smallest designs that reach the target power.
std::string planTextTable(const PlanResults& results);

// Header and rows, each ending with a line end; numbers in the shortest form
// that reads back to the same double, empty where undefined.
std::string planCsvText(const PlanResults& results);

// A value of the population as the text table and the page show it: six
// significant digits (the JSON and CSV files keep every digit).
std::string planValueText(double value);

// A line per assumption ("seed 1", "actor variance 0.2", ...), shared by the
// text table and the page.
std::vector<std::string> planAssumptionLines(const PlanRequest& request);

}  // namespace kolvan
