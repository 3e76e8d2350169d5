#pragma once
// Making a group complete by dropping persons: one at a time, each time the
// person involved in the most missing values, until none is missing among
// the persons left.
#include <cstddef>
#include <vector>

#include "input/table/DataTable.h"
#include "input/table/StudyGroups.h"
#include "input/table/StudyLayout.h"

namespace kolvan::table {

// The missing values of one group of n persons. pairGaps (n × n, actor-major)
// counts the missing values of each ordered pair of distinct persons (all
// its variables when the table has no row for it); personGaps those that
// belong to one person alone (self ratings, personality values).
struct GroupGaps {
  std::size_t persons = 0;
  std::vector<int> pairGaps;
  std::vector<int> personGaps;
};

// Which persons to drop. A person's involvement is their own gaps plus the
// gaps of every pair with a person still in the group, in either direction.
// While some involvement is above zero, the person with the largest is
// dropped; among equals, the one that comes later in the group.
std::vector<bool> personsToDrop(const GroupGaps& gaps);

// The gaps of a group as the table has them: missing values and missing rows
// of the dyadic variables; with self ratings, of the self ratings; with a
// persons file, of the personality values.
GroupGaps gapsOf(const StudyGroup& group, const DataTable& ratings, const DataTable* persons,
                 const StudyLayout& layout, bool selfRatings);

}  // namespace kolvan::table
