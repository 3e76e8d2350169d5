#pragma once
// A horizontal stacked bar chart of shares (0..1): one bar per row, one segment per
// series, a legend above and an axis below. The relative variance partitioning and
// the stable and unstable construct shares are drawn with it.
#include <string>
#include <string_view>
#include <vector>

namespace kolvan::page {

struct BarSeries {
  std::string name;
  std::string_view fill;
  std::string_view textFill;  // for the segment's label, legible on `fill`
};

struct BarSegment {
  double share = 0.0;          // drawn clamped to 0..1; a segment of 0 is not drawn
  std::string label;           // shown inside when it fits ("0.429*")
  std::string description;     // the segment's <title>
  bool labelMustShow = false;  // when it does not fit inside, it is named beside the bar
};

struct BarRow {
  std::string label;
  std::vector<BarSegment> segments;  // one per series, in the order of the series
  std::vector<std::string> flags;    // named beside the bar ("actor < 0")
};

struct StackedBarChart {
  std::string title;
  std::string axisLabel;
  std::vector<BarSeries> series;
  std::vector<std::string> legendNotes;  // explanations under the legend
  std::vector<BarRow> rows;
};

std::string drawStackedBarChart(const StackedBarChart& chart);

}  // namespace kolvan::page
