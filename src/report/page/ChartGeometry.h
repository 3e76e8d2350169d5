#pragma once
// What the charts of the page share: their drawing width and fonts, the column of
// row labels, the legend and the value axis.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "report/page/ChartAxis.h"
#include "report/page/HtmlText.h"
#include "report/page/SvgMarkup.h"

namespace kolvan::page::chart_geometry {

inline constexpr double kChartWidth = 720.0;  // viewBox units; the page scales them
inline constexpr double kFont = 12.0;
inline constexpr double kSmallFont = 11.0;
inline constexpr double kBaselineShift = 4.0;  // from a row's centre to a text baseline
inline constexpr double kRightMargin = 12.0;
inline constexpr double kAxisHeight = 44.0;  // tick labels and axis label under a plot

// The estimated width of a row label (bold, so wider than plain text).
inline double rowLabelWidth(std::string_view label) {
  return 1.15 * estimatedTextWidth(label, kFont);
}

inline constexpr double kLargestRowLabelColumn = 220.0;

// Wide enough for the longest row label, within bounds.
template <typename Row, typename LabelOf>
double rowLabelColumnWidth(const std::vector<Row>& rows, LabelOf labelOf) {
  double widest = 0.0;
  for (const Row& row : rows) widest = std::max(widest, rowLabelWidth(labelOf(row)));
  return std::clamp(widest + 16.0, 56.0, kLargestRowLabelColumn);
}

// `element` closed around `text`, cut short with an ellipsis when its estimated width
// (`widthOf`) exceeds `room`; a cut text carries the whole as its <title>.
template <typename WidthOf>
std::string closeWithFittedText(const SvgElement& element, std::string_view text, double room,
                                WidthOf widthOf) {
  if (widthOf(text) <= room) return element.closeWithText(text);
  std::string kept;
  std::size_t position = 0;
  while (position < text.size()) {
    std::size_t next = position + 1;
    while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
    const std::string longer = kept + std::string(text.substr(position, next - position));
    if (widthOf(longer + "\xE2\x80\xA6") > room) break;
    kept = longer;
    position = next;
  }
  return element.closeAround(escapeHtml(kept + "\xE2\x80\xA6"), text);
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
