/*
 * Draws one SVG chart from a ComponentChart: a row per variable, with circles for the group
 * estimates and a black diamond with its interval line below them. drawGroupEstimateChart first
 * settles the geometry, taking the label column, value column and row height from the data, then
 * turns the value range into ticks and a LinearScale that the row helpers share. Markup is
 * collected in one string in painting order, since later SVG elements cover earlier ones: stripes,
 * axis and zero line come before the labels, points and pooled marks. Estimates that are not
 * finite get no mark, and their text is a dash.
 */
#include "report/page/GroupEstimateChart.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "report/page/ChartGeometry.h"
#include "report/page/HtmlText.h"
#include "report/page/Palette.h"
#include "report/page/SvgMarkup.h"

namespace kolvan::page {
namespace {

using namespace chart_geometry;

// A row's height and, from its top, the centres of its points and the pooled estimate;
// with the groups' labels above the points (at most kMostLabelledGroups groups) on two lines.
struct RowLayout {
  double height;
  double pointLine;
  double pooledLine;
};
// The values are the height, point line and pooled line, in that order. With the largest radius of
// 10, points span 8 to 28 below the row's top and the diamond 32.5 to 43.5, so the two do not
// touch.
constexpr RowLayout kUnlabelledRow{50.0, 18.0, 38.0};
// The labels take 20 units more, and both centre lines move down by the same 20. The largest point
// then reaches up to 28, which keeps it below the second label baseline at 23.
constexpr RowLayout kLabelledRow{70.0, 38.0, 58.0};
constexpr double kLabelLines[] = {11.0, 23.0};  // the baselines of the two lines of labels
constexpr std::size_t kMostLabelledGroups = 12;
constexpr double kLargestRadius = 10.0;
constexpr double kDiamondHalf = 5.5;
constexpr double kIntervalCap = 4.0;

// The point's radius: its area grows with the group size.
double radiusFor(int groupSize, int largestGroupSize) {
  // The square root makes the area, not the radius, proportional to the size: with a largest group
  // of 16, a group of 4 has a share of 0.25 and a radius of 5. Taking the maximum with 1 avoids a
  // division by zero, and including groupSize in the divisor keeps the share at 1 or less even if
  // the caller's largest size is too small.
  const double share = static_cast<double>(std::max(groupSize, 1)) /
                       static_cast<double>(std::max({largestGroupSize, groupSize, 1}));
  return kLargestRadius * std::sqrt(share);
}

// The chart uses this text twice, to measure the value column and to fill it, so a change of
// format here changes the reserved width with it. With an interval it reads like "0.52 [0.31,
// 0.73]", without one just "0.52".
std::string pooledText(const ComponentEstimates& row) {
  std::string text = formatFixed(row.pooledEstimate, row.decimals);
  if (row.interval) {
    text += " [" + formatFixed(row.interval->lower, row.decimals) + ", " +
            formatFixed(row.interval->upper, row.decimals) + "]";
  }
  return text;
}

std::string personsText(int groupSize) {
  return std::to_string(groupSize) + (groupSize == 1 ? " person" : " persons");
}

// "group 2" for a card run, "group 2, team B" for a table run.
std::string groupText(const GroupEstimate& group) {
  std::string text = "group " + std::to_string(group.groupNumber);
  if (!group.identifier.empty()) text += ", " + group.identifier;
  return text;
}

// What a point is labelled with beside it: the identifier, or the number.
std::string labelText(const GroupEstimate& group) {
  return group.identifier.empty() ? std::to_string(group.groupNumber) : group.identifier;
}

// Fixes the font size, so that closeWithFittedText can be handed a function that measures from the
// text alone.
double labelWidth(std::string_view text) { return estimatedTextWidth(text, kSmallFont); }
constexpr double kLabelRoom = 90.0;  // the widest label; a longer one is cut

// The labels of a row's groups above their points: each on the first line where it does not
// run into the label before it, else on the line where it overlaps least.
std::string drawLabels(const ComponentEstimates& row, const LinearScale& scale, double rowTop) {
  // Estimates that are not finite are left out before sorting: they have no position, and a NaN
  // would break the strict ordering that the sort's comparison must supply.
  std::vector<const GroupEstimate*> order;
  for (const GroupEstimate& group : row.groups)
    if (std::isfinite(group.estimate)) order.push_back(&group);
  // Placing labels from left to right lets the loop below remember just the right end of the last
  // label on either line. The stable sort keeps groups with equal estimates in their input order.
  std::stable_sort(order.begin(), order.end(), [](const GroupEstimate* a, const GroupEstimate* b) {
    return a->estimate < b->estimate;
  });
  // The starting ends lie far left of the drawing, so the first label finds room on the first
  // line.
  double lineEnd[2] = {-1.0e9, -1.0e9};
  std::string labels;
  for (const GroupEstimate* group : order) {
    const std::string text = labelText(*group);
    // Half the width the label will take after fitting, so a name cut to kLabelRoom counts as 90
    // wide, not as its full length.
    const double half = std::min(labelWidth(text), kLabelRoom) / 2.0;
    // Over its point, but within the plot.
    const double x = std::clamp(scale.positionOf(group->estimate),
                                scale.positionLow - kLargestRadius + half,
                                std::max(scale.positionLow - kLargestRadius + half,
                                         scale.positionHigh + kLargestRadius - half));
    // How far the label would reach into the last one on that line, counting a gap of 3; zero or
    // less means it fits. If the lines end at 100 and 90 and the new label starts at 95, the
    // overlaps are 8 and -2, so it goes on the second line.
    const double overlap0 = lineEnd[0] + 3.0 - (x - half);
    const double overlap1 = lineEnd[1] + 3.0 - (x - half);
    // When neither line has room the smaller overlap wins, and a tie goes to the first line. A
    // label is still drawn then, even though it overlaps.
    const std::size_t line = overlap0 <= 0.0 || overlap0 <= overlap1 ? 0 : 1;
    lineEnd[line] = x + half;
    labels += closeWithFittedText(SvgElement("text")
                                      .set("class", "point-label")
                                      .set("x", x)
                                      .set("y", rowTop + kLabelLines[line])
                                      .set("text-anchor", "middle"),
                                  text, kLabelRoom, labelWidth);
  }
  return labels;
}

// The smallest and largest value the chart shows, zero included.
std::pair<double, double> valueRange(const ComponentChart& chart) {
  // Starting both ends at zero is what keeps zero in the range: estimates of 0.2 and 0.5 give 0 to
  // 0.5, and a chart without finite values gives 0 to 0.
  double low = 0.0;
  double high = 0.0;
  const auto include = [&](double value) {
    // A single infinite value would otherwise stretch the range, and with it the scale of the
    // whole chart, beyond use.
    if (!std::isfinite(value)) return;
    low = std::min(low, value);
    high = std::max(high, value);
  };
  for (const ComponentEstimates& row : chart.variables) {
    for (const GroupEstimate& group : row.groups) include(group.estimate);
    include(row.pooledEstimate);
    if (row.interval) {
      include(row.interval->lower);
      include(row.interval->upper);
    }
  }
  return {low, high};
}

std::string drawPoints(const ComponentEstimates& row, const LinearScale& scale, double centre,
                       std::string_view colour, int largestGroupSize) {
  // Larger points first, so that smaller ones stay visible on top of them.
  std::vector<const GroupEstimate*> order;
  // Groups without a finite estimate may stay in this list, because the sort compares the integer
  // sizes; the loop below skips them.
  for (const GroupEstimate& group : row.groups) order.push_back(&group);
  std::stable_sort(order.begin(), order.end(), [](const GroupEstimate* a, const GroupEstimate* b) {
    return a->groupSize > b->groupSize;
  });
  std::string points;
  for (const GroupEstimate* group : order) {
    if (!std::isfinite(group->estimate)) continue;
    points += SvgElement("circle")
                  .set("class", "point")
                  .set("cx", scale.positionOf(group->estimate))
                  .set("cy", centre)
                  .set("r", radiusFor(group->groupSize, largestGroupSize))
                  .set("fill", colour)
                  .set("fill-opacity", "0.55")
                  .set("stroke", colour)
                  .closeWithTitle(row.variable + ", " + groupText(*group) + " (" +
                                  personsText(group->groupSize) +
                                  "): " + formatFixed(group->estimate, row.decimals));
  }
  return points;
}

std::string drawPooled(const ComponentEstimates& row, const LinearScale& scale, double centre) {
  std::string pooled;
  // The line needs both ends finite to have a position. An interval with one end that is not
  // finite is not drawn, but the title below still mentions it, with a dash for that end.
  if (row.interval && std::isfinite(row.interval->lower) && std::isfinite(row.interval->upper)) {
    const double left = scale.positionOf(row.interval->lower);
    const double right = scale.positionOf(row.interval->upper);
    const auto segment = [&](double x1, double y1, double x2, double y2) {
      return SvgElement("line")
          .set("x1", x1)
          .set("y1", y1)
          .set("x2", x2)
          .set("y2", y2)
          .set("stroke", palette::kBlack)
          .set("stroke-width", "2")
          .close();
    };
    pooled += segment(left, centre, right, centre);
    // The end caps reach kIntervalCap above and below the line, 8 units in total, which is less
    // than the diamond's height of 11.
    pooled += segment(left, centre - kIntervalCap, left, centre + kIntervalCap);
    pooled += segment(right, centre - kIntervalCap, right, centre + kIntervalCap);
  }
  if (std::isfinite(row.pooledEstimate)) {
    const double x = scale.positionOf(row.pooledEstimate);
    // The path starts at the top corner and goes by relative steps to the right, bottom and left
    // corners before closing. Around a centre at (100, 50) the corners are (100, 44.5), (105.5,
    // 50), (100, 55.5) and (94.5, 50).
    const std::string path =
        "M" + formatCoordinate(x) + " " + formatCoordinate(centre - kDiamondHalf) + "l" +
        formatCoordinate(kDiamondHalf) + " " + formatCoordinate(kDiamondHalf) + "l" +
        formatCoordinate(-kDiamondHalf) + " " + formatCoordinate(kDiamondHalf) + "l" +
        formatCoordinate(-kDiamondHalf) + " " + formatCoordinate(-kDiamondHalf) + "z";
    pooled += SvgElement("path")
                  .set("d", path)
                  .set("fill", palette::kBlack)
                  .set("stroke", palette::kWhite)
                  .set("stroke-width", "1")
                  .close();
  }
  // The title belongs to the surrounding group element, so it covers the line and the diamond
  // together. It is written even when neither could be drawn.
  std::string title =
      row.variable + ", pooled estimate " + formatFixed(row.pooledEstimate, row.decimals);
  if (row.interval) {
    title += ", 95 % interval " + formatFixed(row.interval->lower, row.decimals) + " to " +
             formatFixed(row.interval->upper, row.decimals);
  }
  return SvgElement("g").set("class", "pooled").closeAround(pooled, title);
}

}  // namespace

std::string_view componentName(EffectComponent component) {
  switch (component) {
    case EffectComponent::actorVariance: return "Actor variance";
    case EffectComponent::partnerVariance: return "Partner variance";
    case EffectComponent::relationshipVariance: return "Relationship variance";
    case EffectComponent::actorPartnerCovariance: return "Actor-partner covariance";
    case EffectComponent::relationshipCovariance: return "Relationship covariance";
  }
  // Reached just for a value that is none of the enumerators above; a new component needs a case
  // here and in componentColour.
  return "Component";
}

std::string_view componentColour(EffectComponent component) {
  switch (component) {
    case EffectComponent::actorVariance: return palette::kBlue;
    case EffectComponent::partnerVariance: return palette::kOrange;
    case EffectComponent::relationshipVariance: return palette::kBluishGreen;
    case EffectComponent::actorPartnerCovariance: return palette::kReddishPurple;
    case EffectComponent::relationshipCovariance: return palette::kVermillion;
  }
  return palette::kBlack;
}

std::string drawGroupEstimateChart(const ComponentChart& chart, int largestGroupSize) {
  const std::string name(componentName(chart.component));
  const std::string_view colour = componentColour(chart.component);
  const double labelColumn = rowLabelColumnWidth(
      chart.variables,
      [](const ComponentEstimates& row) -> const std::string& { return row.variable; });
  // The value column is as wide as the widest pooled text of the chart, so the plots of all rows
  // end at the same right edge.
  double valueWidth = 0.0;
  for (const ComponentEstimates& row : chart.variables) {
    valueWidth = std::max(valueWidth, estimatedTextWidth(pooledText(row), kSmallFont));
  }
  // Of the 16 units added, 10 are the gap between the plot and the text, matching the x of the
  // value text below, and 6 are left after it. The cap of 230 limits what long intervals can take
  // from the plot.
  valueWidth = std::min(valueWidth + 16.0, 230.0);

  std::string body;
  const std::vector<LegendEntry> legend{
      {LegendSymbol::circle, std::string(colour), "group estimate (area \xE2\x88\x9D size)"},
      {LegendSymbol::diamond, std::string(palette::kBlack), "pooled estimate"},
      {LegendSymbol::intervalLine, std::string(palette::kBlack), "95 % interval"},
      {LegendSymbol::dashedLine, std::string(palette::kAxisLine), "zero"},
  };
  const double plotTop = drawLegend(body, legend, {}, labelColumn) + 8.0;
  // Few groups are named beside their points; more would crowd them.
  std::size_t groups = 0;
  // The row with the most groups decides for the whole chart, so that rows have one height: with
  // rows of 12 and 13 groups none is labelled and each is 50 high.
  for (const ComponentEstimates& row : chart.variables) groups = std::max(groups, row.groups.size());
  const bool labelled = groups <= kMostLabelledGroups;
  const RowLayout layout = labelled ? kLabelledRow : kUnlabelledRow;
  const double rowHeight = layout.height;
  const double plotBottom = plotTop + rowHeight * static_cast<double>(chart.variables.size());
  const double plotLeft = labelColumn;
  const double plotRight = kChartWidth - valueWidth - kRightMargin;

  const auto [low, high] = valueRange(chart);
  const AxisTicks ticks = roundTicks(low, high, 5);
  // The scale is inset by the largest radius on both sides, so that a point lying on the first or
  // last tick still fits between plotLeft and plotRight.
  const LinearScale scale{ticks.low, ticks.high, plotLeft + kLargestRadius,
                          plotRight - kLargestRadius};

  // The stripes behind the second, fourth and later even rows need a loop of their own: drawn in
  // the row loop further down, they would cover the axis and the zero line.
  for (std::size_t index = 0; index < chart.variables.size(); ++index) {
    if (index % 2 == 1) {
      body += SvgElement("rect")
                  .set("x", plotLeft)
                  .set("y", plotTop + rowHeight * static_cast<double>(index))
                  .set("width", plotRight - plotLeft)
                  .set("height", rowHeight)
                  .set("fill", "#F3F3F3")
                  .close();
    }
  }
  drawValueAxis(body, ticks, scale, plotTop, plotBottom, name + " (estimate)");
  const double zero = scale.positionOf(0.0);
  body += SvgElement("line")
              .set("class", "zero-line")
              .set("x1", zero)
              .set("y1", plotTop)
              .set("x2", zero)
              .set("y2", plotBottom)
              .set("stroke", palette::kAxisLine)
              .set("stroke-width", "1.2")
              .set("stroke-dasharray", "4 3")
              .closeWithTitle("zero") +
          "\n";

  for (std::size_t index = 0; index < chart.variables.size(); ++index) {
    const ComponentEstimates& row = chart.variables[index];
    const double rowTop = plotTop + rowHeight * static_cast<double>(index);
    // The label ends 8 units left of the plot and may be plotLeft - 12 wide, which leaves at least
    // 4 units free at the drawing's left edge.
    body += closeWithFittedText(SvgElement("text")
                                    .set("class", "row-label")
                                    .set("x", plotLeft - 8.0)
                                    .set("y", rowTop + rowHeight / 2.0 + kBaselineShift)
                                    .set("text-anchor", "end"),
                                row.variable, plotLeft - 12.0, rowLabelWidth);
    if (labelled) body += drawLabels(row, scale, rowTop);
    body += drawPoints(row, scale, rowTop + layout.pointLine, colour, largestGroupSize);
    body += drawPooled(row, scale, rowTop + layout.pooledLine);
    body += SvgElement("text")
                .set("class", "value")
                .set("x", plotRight + 10.0)
                .set("y", rowTop + layout.pooledLine + kBaselineShift)
                .closeWithText(pooledText(row));
    body += "\n";
  }

  const std::string title = name + ": estimates of the groups and pooled estimate";
  return openChart("chart estimates", kChartWidth, plotBottom + kAxisHeight, title) + body +
         std::string(kCloseChart);
}

}  // namespace kolvan::page
