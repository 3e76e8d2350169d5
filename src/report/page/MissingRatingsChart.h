#pragma once
// The grid of one group's ratings, rater by target: which were observed, imputed or
// removed, with the diagonal (nobody rates himself or herself here) set apart.
#include <string>
#include <string_view>

#include "report/page/PageModel.h"

namespace kolvan::page {

std::string_view ratingCellName(RatingCell cell);
std::string_view ratingCellColour(RatingCell cell);

// The grid must be square (the writer checks this before drawing).
std::string drawMissingRatingsGrid(const MissingRatingsGrid& grid);

// The width the grid is laid out at on the page, in CSS pixels: cells of a readable
// size whatever the group size.
double missingRatingsGridWidth(const MissingRatingsGrid& grid);

}  // namespace kolvan::page
