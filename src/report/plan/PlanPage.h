#pragma once
// The results of a planning run as a page in the style of the results page:
// the assumptions, the smallest designs reaching the target power, and for
// each component and test its power curves (power against the number of
// groups, a line per group size, the target as a dashed line) beside a table
// of the powers.
#include <string>

#include "model/StudyPlan.h"

namespace kolvan {

std::string planPageHtml(const PlanResults& results, const std::string& programVersion,
                         const std::string& runDate);

}  // namespace kolvan
