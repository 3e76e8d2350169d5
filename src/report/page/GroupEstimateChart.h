#pragma once
// The chart of one component's group estimates: a row per variable with a point per
// group (its area proportional to the group's size), the pooled estimate with its
// 95 % interval under the points, and a line at zero.
#include <string>
#include <string_view>

#include "report/page/PageModel.h"

namespace kolvan::page {

// The component's name as the page writes it ("Actor variance").
std::string_view componentName(EffectComponent component);
std::string_view componentColour(EffectComponent component);

// `largestGroupSize` is the size drawn with the largest point, the same in every chart
// of a problem so that areas compare across charts.
std::string drawGroupEstimateChart(const ComponentChart& chart, int largestGroupSize);

}  // namespace kolvan::page
