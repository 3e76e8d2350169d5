#pragma once
// The checks of the groups before any analysis, on the persons that stay:
// the group-size rules, a row for every ordered pair of distinct persons and
// no pair twice, every dyadic value a number within the range (and within
// single precision), self ratings only with --self (then a row for every
// person), every personality value a number. With imputation a dyadic value
// or row of two distinct persons may be missing, and so may a self rating or a
// personality value (its row too), as long as every group keeps enough persons
// with each of those values and with each two of them.
#include <vector>

#include "input/table/DataTable.h"
#include "input/table/StudyGroups.h"
#include "input/table/StudyLayout.h"
#include "input/table/TableProblem.h"
#include "input/table/TableRequest.h"

namespace kolvan::table {

// With threads above 1 the groups are checked side by side; the problems are
// the same for any number of threads.
void checkGroups(const std::vector<StudyGroup>& groups, const DataTable& ratings,
                 const DataTable* persons, const StudyLayout& layout, const TableRequest& request,
                 ProblemList& problems, int threads = 1);

}  // namespace kolvan::table
