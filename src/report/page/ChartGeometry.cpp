/*
 * Builds the SVG markup for a chart's legend and its value axis. Both functions collect their
 * elements in a local string and append it to the body as one group. drawLegend lays entries out
 * from left to right, wraps them into lines, puts the notes underneath and returns the lower edge
 * it reached. drawValueAxis places ticks through the given scale, so ticks and scale must describe
 * the same value range.
 */
#include "report/page/ChartGeometry.h"

#include "report/page/Palette.h"
#include "report/page/SvgMarkup.h"

namespace kolvan::page::chart_geometry {
namespace {

constexpr double kLegendLineHeight = 18.0;
constexpr double kSymbolSize = 12.0;

std::string legendSymbol(const LegendEntry& entry, double left, double centre) {
  const double half = kSymbolSize / 2.0;
  switch (entry.symbol) {
    case LegendSymbol::circle:
      return SvgElement("circle")
          .set("cx", left + half)
          .set("cy", centre)
          .set("r", half - 1.0)
          .set("fill", entry.colour)
          .set("fill-opacity", "0.6")
          .set("stroke", entry.colour)
          .close();
    case LegendSymbol::diamond:
      // Starts at the top corner and moves by relative steps to the right, bottom and left
      // corners, then closes. With half = 6 the corners lie 6 units from the middle.
      return SvgElement("path")
          .set("d", "M" + formatCoordinate(left + half) + " " + formatCoordinate(centre - half) +
                        "l" + formatCoordinate(half) + " " + formatCoordinate(half) + "l" +
                        formatCoordinate(-half) + " " + formatCoordinate(half) + "l" +
                        formatCoordinate(-half) + " " + formatCoordinate(-half) + "z")
          .set("fill", entry.colour)
          .close();
    case LegendSymbol::intervalLine:
    case LegendSymbol::dashedLine: {
      SvgElement line("line");
      line.set("x1", left)
          .set("y1", centre)
          .set("x2", left + 2.0 * kSymbolSize)
          .set("y2", centre)
          .set("stroke", entry.colour)
          .set("stroke-width", entry.symbol == LegendSymbol::intervalLine ? "2" : "1.2");
      if (entry.symbol == LegendSymbol::dashedLine) line.set("stroke-dasharray", "4 3");
      return line.close();
    }
    // Leaves the switch for the rectangle below, which is thus also drawn for a value that matches
    // no case.
    case LegendSymbol::square: break;
  }
  return SvgElement("rect")
      .set("x", left)
      .set("y", centre - half)
      .set("width", kSymbolSize)
      .set("height", kSymbolSize)
      .set("fill", entry.colour)
      .close();
}

double symbolWidth(LegendSymbol symbol) {
  const bool isLine = symbol == LegendSymbol::intervalLine || symbol == LegendSymbol::dashedLine;
  return isLine ? 2.0 * kSymbolSize : kSymbolSize;
}

}  // namespace

double drawLegend(std::string& body, const std::vector<LegendEntry>& entries,
                  const std::vector<std::string>& notes, double left) {
  std::string legend;
  double x = left;
  double centre = kLegendLineHeight / 2.0 + 2.0;
  for (const LegendEntry& entry : entries) {
    const double width = symbolWidth(entry.symbol) + 5.0 + estimatedTextWidth(entry.text, kFont);
    // The first entry of a line is placed even if it is too wide, so an overlong text cannot cause
    // an empty line.
    if (x > left && x + width > kChartWidth - kRightMargin) {
      x = left;
      centre += kLegendLineHeight;
    }
    legend += legendSymbol(entry, x, centre);
    legend += SvgElement("text")
                  .set("x", x + symbolWidth(entry.symbol) + 5.0)
                  .set("y", centre + kBaselineShift)
                  .closeWithText(entry.text);
    // The gap of 20 is added after the wrap test, so it does not count against the right margin.
    x += width + 20.0;
  }
  // One line of entries has its centre at 11 and its bottom at 20. Two notes then raise the bottom
  // to 36 and 52, with baselines at 32 and 48. Without entries the notes start from 0.
  double bottom = entries.empty() ? 0.0 : centre + kLegendLineHeight / 2.0;
  for (const std::string& note : notes) {
    bottom += 16.0;
    legend += SvgElement("text")
                  .set("class", "note")
                  .set("x", left)
                  .set("y", bottom - 4.0)
                  .closeWithText(note);
  }
  body += SvgElement("g").set("class", "legend").closeAround(legend) + "\n";
  return bottom;
}

void drawValueAxis(std::string& body, const AxisTicks& ticks, const LinearScale& scale,
                   double plotTop, double plotBottom, std::string_view axisLabel) {
  // SVG paints in document order, so the axis line added after the loop lies over the grid lines.
  std::string axis;
  for (const double value : ticks.values) {
    const double x = scale.positionOf(value);
    axis += SvgElement("line")
                .set("x1", x)
                .set("y1", plotTop)
                .set("x2", x)
                .set("y2", plotBottom)
                .set("stroke", palette::kGridLine)
                .set("stroke-width", "0.8")
                .close();
    axis += SvgElement("text")
                .set("class", "tick")
                .set("x", x)
                .set("y", plotBottom + 15.0)
                .set("text-anchor", "middle")
                .closeWithText(formatFixed(value, ticks.decimals));
  }
  axis += SvgElement("line")
              .set("x1", scale.positionLow)
              .set("y1", plotBottom)
              .set("x2", scale.positionHigh)
              .set("y2", plotBottom)
              .set("stroke", palette::kAxisLine)
              .close();
  // This text sits 35 units below the plot, under the tick labels at 15, so the caller must leave
  // room for both.
  axis += SvgElement("text")
              .set("class", "axis-label")
              .set("x", (scale.positionLow + scale.positionHigh) / 2.0)
              .set("y", plotBottom + 35.0)
              .set("text-anchor", "middle")
              .closeWithText(axisLabel);
  body += SvgElement("g").set("class", "axis").closeAround(axis) + "\n";
}

}  // namespace kolvan::page::chart_geometry
