/*
 * Counts the gaps of one group and then picks persons to drop until no counted gap is left. gapsOf
 * reads the tables into two arrays of counts, and personsToDrop works on those counts alone. The
 * result is one flag a person, in group order; the group itself is not changed.
 */
#include "input/table/IncompletePersons.h"

namespace kolvan::table {

std::vector<bool> personsToDrop(const GroupGaps& gaps) {
  const std::size_t n = gaps.persons;
  std::vector<bool> dropped(n, false);
  while (true) {
    long largest = 0;
    std::size_t chosen = n;
    for (std::size_t i = 0; i < n; ++i) {
      if (dropped[i]) continue;
      long involvement = gaps.personGaps[i];
      for (std::size_t j = 0; j < n; ++j)
        if (j != i && !dropped[j])
          involvement += gaps.pairGaps[i * n + j] + gaps.pairGaps[j * n + i];
      // Because of >=, a tie goes to the later person. With a single gap between persons 0 and 1,
      // both have involvement 1, so 1 is dropped and the next pass finds 0 at zero.
      if (involvement > 0 && involvement >= largest) {
        largest = involvement;
        chosen = i;
      }
    }
    if (chosen == n) return dropped;
    dropped[chosen] = true;
  }
}

GroupGaps gapsOf(const StudyGroup& group, const DataTable& ratings, const DataTable* persons,
                 const StudyLayout& layout, bool selfRatings) {
  const std::size_t n = group.size();
  const int variableCount = static_cast<int>(layout.variableColumns.size());
  GroupGaps gaps{n, std::vector<int>(n * n, 0), std::vector<int>(n, 0)};
  const auto missingIn = [&](long row) {
    // A row that is not there counts one gap for each variable; the test must come before the row
    // is used as an index.
    if (row == kNoRow) return variableCount;
    int missing = 0;
    for (const std::size_t column : layout.variableColumns)
      missing += ratings.cell(static_cast<std::size_t>(row), column).isMissing();
    return missing;
  };
  for (std::size_t actor = 0; actor < n; ++actor)
    for (std::size_t partner = 0; partner < n; ++partner) {
      const long row = group.ratingRow(actor, partner);
      if (actor != partner)
        gaps.pairGaps[actor * n + partner] = missingIn(row);
      else if (selfRatings)
        gaps.personGaps[actor] += missingIn(row);
    }
  if (persons)
    for (std::size_t person = 0; person < n; ++person) {
      const long row = group.personRows[person];
      for (const std::size_t column : layout.personVariableColumns)
        gaps.personGaps[person] +=
            row == kNoRow || persons->cell(static_cast<std::size_t>(row), column).isMissing();
    }
  return gaps;
}

}  // namespace kolvan::table
