/*
 * Lays out and draws horizontal stacked bars as one SVG string. The width is settled first: row
 * labels on the left, annotations on the right, and the plot in what remains. Since the plot width
 * decides which labels fit inside their segments, and labels that do not fit widen the
 * annotations, the two are worked out together in rounds. Legend, axis and rows are then written
 * top to bottom into a body, and the opening tag is made last, when the height is known.
 */
#include "report/page/StackedBarChart.h"

#include <algorithm>
#include <cmath>

#include "report/page/ChartGeometry.h"
#include "report/page/HtmlText.h"
#include "report/page/Palette.h"
#include "report/page/SvgMarkup.h"

namespace kolvan::page {
namespace {

// A bar of 20 in a row of 30 leaves 5 above and 5 below.
constexpr double kRowHeight = 30.0;
constexpr double kBarHeight = 20.0;
constexpr double kLabelPadding = 6.0;
// Keeps long annotations from squeezing the plot; their text is then fitted to the column when it
// is drawn.
constexpr double kLargestAnnotationWidth = 230.0;

// The finite check comes first because std::clamp passes NaN through, which would spoil the
// position of every later segment in the bar. Infinity also becomes 0, not 1.
double drawnShare(double share) { return std::isfinite(share) ? std::clamp(share, 0.0, 1.0) : 0.0; }

// Needs padding on both sides: a share of 0.1 on a plot 400 wide gives 40, which leaves 28 for the
// text. The annotations and the drawing both use this test, so for the same plot width a label
// that must show is either inside or beside the bar.
bool labelFitsInside(const BarSegment& segment, double plotWidth) {
  const double width = drawnShare(segment.share) * plotWidth;
  return estimatedTextWidth(segment.label, chart_geometry::kSmallFont) + 2 * kLabelPadding <= width;
}

// What is named beside a bar: its flags, then the labels that must show but do not fit.
std::string annotationOf(const BarRow& row, const std::vector<BarSeries>& series,
                         double plotWidth) {
  std::vector<std::string> parts = row.flags;
  // Stops at the shorter list, as the drawing loop does, so a surplus segment is neither named nor
  // drawn.
  for (std::size_t index = 0; index < row.segments.size() && index < series.size(); ++index) {
    const BarSegment& segment = row.segments[index];
    if (segment.labelMustShow && !labelFitsInside(segment, plotWidth)) {
      parts.push_back(series[index].name + " " + segment.label);
    }
  }
  std::string annotation;
  for (const std::string& part : parts) {
    if (!annotation.empty()) annotation += "; ";
    annotation += part;
  }
  return annotation;
}

}  // namespace

std::string drawStackedBarChart(const StackedBarChart& chart) {
  using namespace chart_geometry;
  const double labelWidth = rowLabelColumnWidth(
      chart.rows, [](const BarRow& row) -> const std::string& { return row.label; });

  // The annotation column grows while labels that no longer fit move beside the bars;
  // a few rounds settle it (each round only narrows the bars).
  double annotationWidth = 0.0;
  std::vector<std::string> annotations(chart.rows.size());
  for (int round = 0; round < 4; ++round) {
    // Must stay the same formula as the final plotWidth below, or the annotations would be chosen
    // for another width than the one drawn.
    const double plotWidth = kChartWidth - labelWidth - annotationWidth - kRightMargin;
    double widest = 0.0;
    for (std::size_t index = 0; index < chart.rows.size(); ++index) {
      annotations[index] = annotationOf(chart.rows[index], chart.series, plotWidth);
      if (!annotations[index].empty()) {
        // The text starts 8 right of the plot and is given the column less 8, so the 10 added here
        // leaves it 2 to spare.
        widest = std::max(widest, estimatedTextWidth(annotations[index], kSmallFont) + 10.0);
      }
    }
    widest = std::min(widest, kLargestAnnotationWidth);
    // No more room is needed, so the annotations just computed hold for the current width. The cap
    // above also ends the rounds once the column has reached 230.
    if (widest <= annotationWidth) break;
    annotationWidth = widest;
  }
  const double plotLeft = labelWidth;
  const double plotWidth = kChartWidth - labelWidth - annotationWidth - kRightMargin;
  const LinearScale scale{0.0, 1.0, plotLeft, plotLeft + plotWidth};

  std::string body;
  std::vector<LegendEntry> legend;
  for (const BarSeries& series : chart.series) {
    legend.push_back({LegendSymbol::square, std::string(series.fill), series.name});
  }
  const double legendBottom = drawLegend(body, legend, chart.legendNotes, plotLeft);
  const double plotTop = legendBottom + 8.0;
  // The plot is as high as its rows: three rows give 90.
  const double plotBottom = plotTop + kRowHeight * static_cast<double>(chart.rows.size());

  AxisTicks ticks;
  // Ticks at 0, 0.25, 0.50, 0.75 and 1, which need two decimals.
  for (int quarter = 0; quarter <= 4; ++quarter) ticks.values.push_back(quarter * 0.25);
  ticks.decimals = 2;
  // Drawn before the bars, because SVG paints later elements over earlier ones.
  drawValueAxis(body, ticks, scale, plotTop, plotBottom, chart.axisLabel);

  for (std::size_t rowIndex = 0; rowIndex < chart.rows.size(); ++rowIndex) {
    const BarRow& row = chart.rows[rowIndex];
    const double rowTop = plotTop + kRowHeight * static_cast<double>(rowIndex);
    const double barTop = rowTop + (kRowHeight - kBarHeight) / 2.0;
    const double centre = rowTop + kRowHeight / 2.0;
    std::string bar;
    std::string barTitle = row.label + ":";
    // Moves right by each drawn width: shares of 0.2, 0.3 and 0.5 on a plot 400 wide start at 0,
    // 80 and 200 from its left edge.
    double left = plotLeft;
    for (std::size_t index = 0; index < row.segments.size() && index < chart.series.size();
         ++index) {
      const BarSegment& segment = row.segments[index];
      const BarSeries& series = chart.series[index];
      barTitle += (index == 0 ? " " : ", ") + series.name + " " + segment.label;
      const double width = drawnShare(segment.share) * plotWidth;
      // A share of 0 still writes its rectangle, but SVG does not render one of width 0.
      bar += SvgElement("rect")
                 .set("class", "segment")
                 .set("x", left)
                 .set("y", barTop)
                 .set("width", width)
                 .set("height", kBarHeight)
                 .set("fill", series.fill)
                 .closeWithTitle(segment.description);
      if (width > 0.0 && labelFitsInside(segment, plotWidth)) {
        bar += SvgElement("text")
                   .set("class", "segment-label")
                   .set("x", left + width / 2.0)
                   .set("y", centre + kBaselineShift)
                   .set("text-anchor", "middle")
                   .set("fill", series.textFill)
                   .closeWithText(segment.label);
      }
      left += width;
    }
    // The group's title lists every drawn series with its label, including labels that found no
    // room inside.
    body += SvgElement("g").set("class", "bar").closeAround(bar, barTitle) + "\n";
    body += closeWithFittedText(SvgElement("text")
                                    .set("class", "row-label")
                                    .set("x", plotLeft - 8.0)
                                    .set("y", centre + kBaselineShift)
                                    .set("text-anchor", "end"),
                                row.label, plotLeft - 12.0, rowLabelWidth);
    if (!annotations[rowIndex].empty()) {
      body += closeWithFittedText(
          SvgElement("text")
              .set("class", "annotation")
              .set("x", plotLeft + plotWidth + 8.0)
              .set("y", centre + kBaselineShift),
          annotations[rowIndex], annotationWidth - 8.0,
          [](std::string_view text) { return estimatedTextWidth(text, kSmallFont); });
    }
    body += "\n";
  }

  // Known only now, since it depends on the legend and the number of rows.
  const double height = plotBottom + kAxisHeight;
  return openChart("chart bars", kChartWidth, height, chart.title) + body +
         std::string(kCloseChart);
}

}  // namespace kolvan::page
