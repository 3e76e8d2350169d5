#pragma once
// Groups of a table run estimated with missing ratings. The table route drops
// the persons with too few ratings and writes a placeholder into each missing
// cell of the others; such a group is read like any other, then:
//
//   imputeGroup       estimates it from its observed ratings with the
//                     incomplete-group estimator (estimation/IncompleteGroup.h),
//                     fills each missing cell of the scores with its imputed
//                     value and forms the means anew, so that the means, the
//                     effects and their listings come from the filled table; the
//                     group's components are the estimator's.
//   printMissingRatingsLines   what the group's listing says of it.
//
// A group may also miss self ratings or personality values of some persons
// (its ratings whole or not): those are person-level values, used where
// present (analysis/SelfMeasures.h, analysis/Personality.h);
// fillMissingPersonValues puts the mean of the present ones in the places of
// the missing ones, which only the listing's squares of scores show.
//
// Pooling, the tests and every report then take the group as they take a
// complete one.
#include "estimation/IncompleteGroup.h"
#include "layout/Printer.h"
#include "model/GroupComponents.h"
#include "model/GroupSizeFactors.h"
#include "model/MissingRatingsPlan.h"
#include "model/RoundRobinData.h"
#include "model/SetupTables.h"

namespace kolvan {

struct ImputedGroupEstimates {
  GroupComponents components;  // rounded to single precision
  bool usedFallback = false;   // some variable was filled once from its observed means
};

// Estimates the group in `data` (its persons and variables those of `missing`)
// from the scores outside its missing cells, fills the missing cells with
// their imputed values rounded to single precision and forms the actor,
// partner and group means of the filled scores as reading forms them. A fault
// of the estimator stops the run (FatalError naming the group).
ImputedGroupEstimates imputeGroup(const GroupMissingRatings& missing, int minimumRatings,
                                  int groupNumber, const GroupSizeFactors& factors,
                                  RoundRobinData& data);

// The incomplete-group estimator's components as the engine stores them:
// rounded to single precision, the diagonal actor-partner entry kept twice.
GroupComponents singlePrecisionComponents(const IncompleteGroupComponents& estimated,
                                          int variables);

// The most missing cells the rule of thumb of the field advises for a group
// of n persons: 1, 2, 4, 6, 8 for n = 4..8, and 20 percent of the n(n - 1)
// cells (rounded down) from n = 9 on.
int mostAdvisedMissingCells(int persons);

// The group's lines in the listing: when it misses ratings, the cells
// imputed, the persons removed, a warning when the missing cells exceed the
// rule of thumb, and whether the imputation fell back to one fill from the
// observed means; when some persons lack self ratings (or personality values),
// how many persons have each.
void printMissingRatingsLines(Printer& listing, const GroupMissingRatings& missing,
                              bool usedFallback, const SetupTables& tables);

// Sets every missing self rating (the diagonal of the scores) and personality
// value to the mean of the variable's present ones in the group, rounded to
// single precision; a variable nobody has keeps its values as read.
void fillMissingPersonValues(const GroupMissingRatings& missing, RoundRobinData& data);

}  // namespace kolvan
