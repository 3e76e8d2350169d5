/*
 * Draws a group's ratings as a square SVG grid of coloured cells, one row per rater and one column
 * per target, with the persons' names along both sides. namesRoom measures the names and so fixes
 * where the cells begin; missingRatingsGridWidth and the drawing both start from it, so the width
 * reported for the page equals the width drawn. Since rows and columns stand for the same persons
 * in the same order, one origin and one size serve for x and y alike.
 */
#include "report/page/MissingRatingsChart.h"

#include <algorithm>

#include "report/page/ChartGeometry.h"
#include "report/page/Palette.h"
#include "report/page/SvgMarkup.h"

namespace kolvan::page {
namespace {

// The drawing has fixed cells and grows with the group: each further person adds 14 units to its
// width and its height.
constexpr double kCellSize = 14.0;
constexpr double kAxisRoom = 24.0;        // the axis names "rater" and "target"
constexpr double kLongestName = 80.0;     // the room of a person's name; a longer one is cut
constexpr double kEndMargin = 6.0;

// A person as the grid names them: the identifier, or the place in the group as read.
std::string personName(const MissingRatingsGrid& grid, std::size_t person) {
  // The list of identifiers may be shorter than the grid or hold empty entries; in both cases the
  // person's number, counted from 1, stands in.
  if (person < grid.persons.size() && !grid.persons[person].empty()) return grid.persons[person];
  return std::to_string(person + 1);
}

double nameWidth(std::string_view name) {
  return estimatedTextWidth(name, chart_geometry::kSmallFont);
}

// The room of the names left of the rows and above the columns (written upwards).
double namesRoom(const MissingRatingsGrid& grid) {
  // The count comes from the cells, not from the identifiers, so fallback numbers are measured as
  // well. The room is at most 24 + 80 + 6 = 110, and 30 for a grid without persons.
  double widest = 0.0;
  for (std::size_t person = 0; person < grid.cells.size(); ++person)
    widest = std::max(widest, nameWidth(personName(grid, person)));
  return kAxisRoom + std::min(widest, kLongestName) + 6.0;
}

}  // namespace

std::string_view ratingCellName(RatingCell cell) {
  switch (cell) {
    case RatingCell::observed: return "observed";
    case RatingCell::imputed: return "imputed";
    case RatingCell::removed: return "removed";
    case RatingCell::diagonal: return "self (diagonal)";
  }
  // Reached for a value outside the enumerators; ratingCellColour has a matching fallback, and a
  // new kind of cell needs a case in both.
  return "unknown";
}

std::string_view ratingCellColour(RatingCell cell) {
  switch (cell) {
    case RatingCell::observed: return palette::kObservedCell;
    case RatingCell::imputed: return palette::kOrange;
    case RatingCell::removed: return palette::kBlue;
    case RatingCell::diagonal: return palette::kWhite;
  }
  return palette::kWhite;
}

double missingRatingsGridWidth(const MissingRatingsGrid& grid) {
  // With five persons and a widest name of 40 units this is (24 + 40 + 6) + 5 * 14 + 6 = 146.
  return namesRoom(grid) + kCellSize * static_cast<double>(grid.cells.size()) + kEndMargin;
}

std::string drawMissingRatingsGrid(const MissingRatingsGrid& grid) {
  using chart_geometry::kSmallFont;
  // Width and origin are derived from the number of rows alone, while the cell loop runs over the
  // length of each row. That is why the grid has to be square: a longer row would run past the
  // right edge.
  const std::size_t persons = grid.cells.size();
  const double size = missingRatingsGridWidth(grid);
  const double origin = namesRoom(grid);
  const double middle = origin + kCellSize * static_cast<double>(persons) / 2.0;
  std::string body;

  body += SvgElement("text")
              .set("class", "axis-label")
              .set("x", middle)
              .set("y", 12.0)
              .set("text-anchor", "middle")
              .closeWithText("target");
  // The text is turned about its own anchor point, (12, middle), so it reads upwards and stays
  // centred on the rows.
  body += SvgElement("text")
              .set("class", "axis-label")
              .set("x", 12.0)
              .set("y", middle)
              .set("text-anchor", "middle")
              .set("transform", "rotate(-90 12 " + formatCoordinate(middle) + ")")
              .closeWithText("rater");
  // Every person named, left of their row and above their column (written upwards).
  for (std::size_t person = 0; person < persons; ++person) {
    const std::string name = personName(grid, person);
    const double centre = origin + kCellSize * (static_cast<double>(person) + 0.5);
    // Text is placed by its baseline, so shifting it by about a third of the font size centres the
    // letters on the cell. The first person's centre is at origin + 7.
    const double baseline = centre + kSmallFont * 0.35;
    body += chart_geometry::closeWithFittedText(SvgElement("text")
                                    .set("class", "tick")
                                    .set("x", origin - 5.0)
                                    .set("y", baseline)
                                    .set("text-anchor", "end"),
                                name, kLongestName, nameWidth);
    // After the turn by -90 degrees the baseline runs vertically, so the same centring shift now
    // applies to x. Anchoring at the start makes the name begin 5 units above the cells and grow
    // upwards.
    body += chart_geometry::closeWithFittedText(
        SvgElement("text")
            .set("class", "tick")
            .set("x", baseline)
            .set("y", origin - 5.0)
            .set("text-anchor", "start")
            .set("transform", "rotate(-90 " + formatCoordinate(baseline) + " " +
                                  formatCoordinate(origin - 5.0) + ")"),
        name, kLongestName, nameWidth);
  }

  for (std::size_t rater = 0; rater < persons; ++rater) {
    for (std::size_t target = 0; target < grid.cells[rater].size(); ++target) {
      const RatingCell cell = grid.cells[rater][target];
      const double x = origin + kCellSize * static_cast<double>(target);
      const double y = origin + kCellSize * static_cast<double>(rater);
      body += SvgElement("rect")
                  .set("class", "cell")
                  .set("x", x)
                  .set("y", y)
                  .set("width", kCellSize)
                  .set("height", kCellSize)
                  .set("fill", ratingCellColour(cell))
                  .set("stroke", palette::kWhite)
                  .set("stroke-width", "1")
                  .closeWithTitle("rater " + personName(grid, rater) + ", target " +
                                  personName(grid, target) + ": " +
                                  std::string(ratingCellName(cell)));
      // The stroke marks the diagonal, whose white fill would otherwise look like an empty place.
      // It must follow the rectangle, which would cover it, and stops 2 units short of the
      // corners.
      if (cell == RatingCell::diagonal) {
        body += SvgElement("line")
                    .set("x1", x + 2.0)
                    .set("y1", y + 2.0)
                    .set("x2", x + kCellSize - 2.0)
                    .set("y2", y + kCellSize - 2.0)
                    .set("stroke", palette::kGridLine)
                    .close();
      }
    }
    body += "\n";
  }
  std::string title = "Ratings of group " + std::to_string(grid.groupNumber);
  if (!grid.groupIdentifier.empty()) title += " (" + grid.groupIdentifier + ")";
  title += ", rater by target: observed, imputed or removed";
  // Size is passed as both width and height, as the room for names and the end margin are the same
  // in both directions.
  return openChart("chart grid", size, size, title) + body + std::string(kCloseChart);
}

}  // namespace kolvan::page
