/*
 * Draws one group's ratings as a square SVG grid, a row per rater and a column per target, and
 * supplies the names and colours of the cell states. The count of rows alone sets the drawing's
 * size, the number of labels and the centres of the axis names. Text is placed first, then the
 * cells row by row, each with a title that gives its rater, target and state. Persons are numbered
 * from 1 in what is shown, while the cells are indexed from 0.
 */
#include "report/page/MissingRatingsChart.h"

#include <algorithm>

#include "report/page/ChartGeometry.h"
#include "report/page/Palette.h"
#include "report/page/SvgMarkup.h"

namespace kolvan::page {
namespace {

// The grid starts at the label margin both across and down, so one origin serves both axes.
constexpr double kCellSize = 14.0;
constexpr double kLabelMargin = 40.0;  // room for the person numbers and the axis names
constexpr double kEndMargin = 6.0;

// Every person is numbered in a small group; in a large one every fifth.
bool personIsLabelled(std::size_t person, std::size_t persons) {
  // Numbers count from 1. A group of 23 is labelled at 1, 5, 10, 15 and 20, which keeps
  // neighbouring numbers from running together in cells of 14 units.
  return persons <= 15 || person == 1 || person % 5 == 0;
}

}  // namespace

std::string_view ratingCellName(RatingCell cell) {
  switch (cell) {
    case RatingCell::observed: return "observed";
    case RatingCell::imputed: return "imputed";
    case RatingCell::removed: return "removed";
    case RatingCell::diagonal: return "self (diagonal)";
  }
  return "unknown";
}

// A value outside the enumerators is white like the diagonal, but gets no stroke across it,
// because the drawing tests the state and not the colour.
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
  // Ten persons give 40 + 14 * 10 + 6 = 186. The grid is square, so this is its height as well,
  // and an empty grid still has its margins of 46.
  return kLabelMargin + kCellSize * static_cast<double>(grid.cells.size()) + kEndMargin;
}

std::string drawMissingRatingsGrid(const MissingRatingsGrid& grid) {
  using chart_geometry::kSmallFont;
  const std::size_t persons = grid.cells.size();
  const double size = missingRatingsGridWidth(grid);
  const double origin = kLabelMargin;
  std::string body;

  body += SvgElement("text")
              .set("class", "axis-label")
              .set("x", origin + kCellSize * static_cast<double>(persons) / 2.0)
              .set("y", 12.0)
              .set("text-anchor", "middle")
              .closeWithText("target");
  // The name is turned about its own anchor, so it reads upwards and stays centred on the rows.
  // For ten persons the centre is 40 + 140 / 2 = 110, and the rotation has to use the same point
  // as x and y or the text would swing away.
  const double raterCentre = origin + kCellSize * static_cast<double>(persons) / 2.0;
  body += SvgElement("text")
              .set("class", "axis-label")
              .set("x", 12.0)
              .set("y", raterCentre)
              .set("text-anchor", "middle")
              .set("transform", "rotate(-90 12 " + formatCoordinate(raterCentre) + ")")
              .closeWithText("rater");
  for (std::size_t person = 1; person <= persons; ++person) {
    if (!personIsLabelled(person, persons)) continue;
    // The middle of the person's cell, the same across and down because the grid is symmetric:
    // person 1 is at 40 + 14 * 0.5 = 47.
    const double middle = origin + kCellSize * (static_cast<double>(person) - 0.5);
    body += SvgElement("text")
                .set("class", "tick")
                .set("x", middle)
                .set("y", origin - 6.0)
                .set("text-anchor", "middle")
                .closeWithText(std::to_string(person));
    // The y of SVG text is its baseline, so about a third of the font size is added to centre the
    // digits on the row.
    body += SvgElement("text")
                .set("class", "tick")
                .set("x", origin - 5.0)
                .set("y", middle + kSmallFont * 0.35)
                .set("text-anchor", "end")
                .closeWithText(std::to_string(person));
  }

  for (std::size_t rater = 0; rater < persons; ++rater) {
    // The columns follow the length of each row, while the drawing's size follows the number of
    // rows; the two agree only for a square grid.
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
                  .closeWithTitle("rater " + std::to_string(rater + 1) + ", target " +
                                  std::to_string(target + 1) + ": " +
                                  std::string(ratingCellName(cell)));
      // A diagonal cell is white and would look like a gap, so a stroke runs from corner to
      // corner, 2 units inside the cell. It must follow the rectangle, which would otherwise cover
      // it.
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
  const std::string title = "Ratings of group " + std::to_string(grid.groupNumber) +
                            ", rater by target: observed, imputed or removed";
  return openChart("chart grid", size, size, title) + body + std::string(kCloseChart);
}

}  // namespace kolvan::page
