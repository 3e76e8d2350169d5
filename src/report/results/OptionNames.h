#pragma once
// The decoded options of a problem in words, as the result files name them,
// and what became of a rating cell of a group with missing ratings.
#include "model/ProblemOptions.h"
#include "model/Results.h"

namespace kolvan {

const char* optionName(InputPattern pattern);      // "dyads", "variables_fastest", ...
const char* optionName(PersonalityPlace place);    // "none", "before_dyadic", "after_dyadic"
const char* optionName(ReportChoice report);       // "summary", "group_results", ...
const char* optionName(EffectListing effects);     // "none", "marginal_means", ...
const char* optionName(RelationshipListing list);  // "none", "cell_scores", ...
const char* optionName(DropPattern drops);         // "none", "per_group", "same_for_all"

const char* cellStateName(RatingCellState state);  // "observed", "imputed", "removed", "diagonal"
char cellStateLetter(RatingCellState state);       // 'o', 'i', 'r', '-'

}  // namespace kolvan
