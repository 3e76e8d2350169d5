#pragma once
// Groups with missing ratings under --missing impute: which groups have them,
// the options that cannot go with them, which persons stay (the rule of
// model/PersonPruning.h, on the cells the table holds), and what the analysis
// is handed with each group.
#include <string>
#include <vector>

#include "input/table/DataTable.h"
#include "input/table/StudyGroups.h"
#include "input/table/StudyLayout.h"
#include "input/table/TableProblem.h"
#include "input/table/TableRequest.h"
#include "model/MissingRatingsPlan.h"
#include "model/PersonPruning.h"

namespace kolvan::table {

// Whether a dyadic value of two distinct persons of the group is missing, or
// their row is. The group must have its grid.
bool hasMissingRatings(const StudyGroup& group, const DataTable& ratings,
                       const StudyLayout& layout);

// Which dyadic values of the group the table holds (a row whose value is not
// missing), over every person of the group.
ObservedRatings observedRatingsOf(const StudyGroup& group, const DataTable& ratings,
                                  const StudyLayout& layout);

// A problem for each option of the request that cannot be used with groups
// that have missing ratings (the jackknife, constructs, no reciprocity),
// naming those groups. Self ratings and personality values are person-level
// values: they are used where present.
void refuseOptionsWithMissingRatings(const std::vector<std::string>& groupIdentifiers,
                                     const TableRequest& request, ProblemList& problems);

// Why a group is left out: only `kept` persons have enough ratings.
std::string exclusionReason(std::size_t kept);

// The missing cells among the persons the group keeps (not dropped), and the
// record of the group as read: its removed persons and what became of each cell.
GroupMissingRatings missingRatingsOf(const StudyGroup& group, const DataTable& ratings,
                                     const StudyLayout& layout);

// Which self ratings (a value in the row of actor = partner) and which
// personality values (a value in the person's row of the persons file) the
// persons the group keeps have, in the order of the analysis.
PersonValueFlags selfRatingsOf(const StudyGroup& group, const DataTable& ratings,
                               const StudyLayout& layout);
PersonValueFlags personalityValuesOf(const StudyGroup& group, const DataTable& persons,
                                     const StudyLayout& layout);

}  // namespace kolvan::table
