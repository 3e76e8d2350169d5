#pragma once
// What the charts of the page share: their drawing width and fonts, the column of
// row labels, the legend and the value axis.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "report/page/ChartAxis.h"
#include "report/page/HtmlText.h"

namespace kolvan::page::chart_geometry {

inline constexpr double kChartWidth = 720.0;  // viewBox units; the page scales them
inline constexpr double kFont = 12.0;
inline constexpr double kSmallFont = 11.0;
inline constexpr double kBaselineShift = 4.0;  // from a row's centre to a text baseline
inline constexpr double kRightMargin = 12.0;
inline constexpr double kAxisHeight = 44.0;  // tick labels and axis label under a plot

// Wide enough for the longest row label, within bounds.
template <typename Row, typename LabelOf>
double rowLabelColumnWidth(const std::vector<Row>& rows, LabelOf labelOf) {
  double widest = 0.0;
  for (const Row& row : rows) widest = std::max(widest, estimatedTextWidth(labelOf(row), kFont));
  return std::clamp(widest + 16.0, 56.0, 220.0);
}

enum class LegendSymbol { square, circle, diamond, intervalLine, dashedLine };

struct LegendEntry {
  LegendSymbol symbol = LegendSymbol::square;
  std::string colour;
  std::string text;
};

// Draws the entries in a line (wrapping when needed) from `left`, then each note on a
// line of its own; returns the lowest coordinate used.
double drawLegend(std::string& body, const std::vector<LegendEntry>& entries,
                  const std::vector<std::string>& notes, double left);

// Vertical grid lines and labels at the ticks, the axis line under the plot and the
// axis label under the tick labels.
void drawValueAxis(std::string& body, const AxisTicks& ticks, const LinearScale& scale,
                   double plotTop, double plotBottom, std::string_view axisLabel);

}  // namespace kolvan::page::chart_geometry
