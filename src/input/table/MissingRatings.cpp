/*
 * Works out which values of a group are absent from the ratings or persons table and puts the
 * answer into the forms the model code takes. One helper decides whether a rating is present, so a
 * missing row and a missing cell count alike for both dyadic values and self ratings. The two
 * functions that test or list dyadic values look at the whole group and ignore its drop flags. The
 * functions that describe the group for the analysis number just the persons kept, so the drop
 * flags have to be settled before they are called.
 */
#include "input/table/MissingRatings.h"

#include "input/table/Labels.h"

namespace kolvan::table {

namespace {

// Groups named in a message before the rest are counted.
constexpr std::size_t kGroupsNamed = 10;

bool valueIsThere(const StudyGroup& group, const DataTable& ratings, std::size_t actor,
                  std::size_t partner, std::size_t column) {
  const long row = group.ratingRow(actor, partner);
  // The marker is tested before the cast, which would otherwise turn it into a row index.
  return row != kNoRow && !ratings.cell(static_cast<std::size_t>(row), column).isMissing();
}

// With 12 identifiers the text quotes the first 10, separated by commas, and ends in " and 2
// more".
std::string groupList(const std::vector<std::string>& identifiers) {
  std::string text;
  for (std::size_t g = 0; g < identifiers.size() && g < kGroupsNamed; ++g)
    text += (g == 0 ? "'" : ", '") + identifiers[g] + "'";
  if (identifiers.size() > kGroupsNamed)
    text += " and " + std::to_string(identifiers.size() - kGroupsNamed) + " more";
  return text;
}

}  // namespace

bool hasMissingRatings(const StudyGroup& group, const DataTable& ratings,
                       const StudyLayout& layout) {
  for (std::size_t actor = 0; actor < group.size(); ++actor)
    for (std::size_t partner = 0; partner < group.size(); ++partner) {
      // Self ratings do not count here, so a group of fewer than two persons has nothing missing.
      if (actor == partner) continue;
      for (const std::size_t column : layout.variableColumns)
        if (!valueIsThere(group, ratings, actor, partner, column)) return true;
    }
  return false;
}

ObservedRatings observedRatingsOf(const StudyGroup& group, const DataTable& ratings,
                                  const StudyLayout& layout) {
  const int n = static_cast<int>(group.size());
  ObservedRatings observed(n, static_cast<int>(layout.variableColumns.size()));
  // ObservedRatings counts from 1 while persons and columns are indexed from 0: variable 2, actor
  // 1, partner 3 reads persons 0 and 2 in variableColumns[1].
  for (int v = 1; v <= observed.variables(); ++v)
    for (int actor = 1; actor <= n; ++actor)
      for (int partner = 1; partner <= n; ++partner)
        if (actor != partner)
          observed.setObserved(
              v, actor, partner,
              valueIsThere(group, ratings, static_cast<std::size_t>(actor - 1),
                           static_cast<std::size_t>(partner - 1),
                           layout.variableColumns[static_cast<std::size_t>(v - 1)]));
  return observed;
}

// Adds one problem per offending option instead of stopping at the first, so a user sees them
// together. An empty list of groups adds none.
void refuseOptionsWithMissingRatings(const std::vector<std::string>& groupIdentifiers,
                                     const TableRequest& request, ProblemList& problems) {
  if (groupIdentifiers.empty()) return;
  const std::string groups = (groupIdentifiers.size() == 1 ? "group " : "groups ") +
                             groupList(groupIdentifiers) +
                             (groupIdentifiers.size() == 1 ? " has" : " have");
  const auto refuse = [&](const char* option, const std::string& what) {
    problems.add({option, 0, 0, "",
                  what + " cannot be estimated with missing ratings, and " + groups +
                      " missing ratings: complete the table, or drop persons with --missing drop"});
  };
  if (request.jackknife) refuse("--jackknife", "the jackknife");
  if (request.hasConstructs()) refuse("--constructs", "constructs");
  if (request.noReciprocity) refuse("--no-reciprocity", "a group without reciprocity");
}

std::string exclusionReason(std::size_t kept) {
  return (kept == 1 ? std::string("1 person has") : std::to_string(kept) + " persons have") +
         " enough ratings; a group needs at least " + std::to_string(kSmallestEstimatedGroup);
}

GroupMissingRatings missingRatingsOf(const StudyGroup& group, const DataTable& ratings,
                                     const StudyLayout& layout) {
  const std::size_t n = group.size();
  // Two numberings run side by side below: positions in the group as read, from 0, and numbers
  // among the persons kept, from 1.
  std::vector<int> analysed(n, 0);  // number in the analysis, 0 when removed
  int kept = 0;
  // With the second of three persons dropped, analysed becomes 1, 0, 2 and kept ends at 2. The
  // result is sized by kept, so this loop has to come first.
  for (std::size_t i = 0; i < n; ++i) analysed[i] = group.dropped[i] ? 0 : ++kept;
  GroupMissingRatings missing(kept, static_cast<int>(layout.variableColumns.size()));
  MissingRatingsRecord& record = missing.record;
  // The record spans the group as read, dropped persons included, whereas the flags in missing
  // cover just those kept.
  record.cells.assign(n, std::vector<RatingCellState>(n, RatingCellState::Observed));
  for (std::size_t i = 0; i < n; ++i) {
    if (group.dropped[i]) {
      record.removedPersons.push_back(group.persons[i]);
      missing.removedPersonsShown.push_back(printableIdentifier(group.persons[i]));
    }
    for (std::size_t j = 0; j < n; ++j) {
      RatingCellState& state = record.cells[i][j];
      // The diagonal is tested first, so a dropped person's own cell is marked Diagonal, not
      // Removed.
      if (i == j) {
        state = RatingCellState::Diagonal;
      } else if (group.dropped[i] || group.dropped[j]) {
        state = RatingCellState::Removed;
      } else {
        // The loop does not stop at the first gap, because each missing variable needs its own
        // flag.
        for (std::size_t v = 0; v < layout.variableColumns.size(); ++v)
          if (!valueIsThere(group, ratings, i, j, layout.variableColumns[v])) {
            missing.setMissing(static_cast<int>(v + 1), analysed[i], analysed[j]);
            state = RatingCellState::Imputed;
          }
        // Counts ordered pairs, not values: a pair lacking two of three variables sets two flags
        // but adds 1 here.
        if (state == RatingCellState::Imputed) ++record.imputedCells;
      }
    }
  }
  return missing;
}

PersonValueFlags selfRatingsOf(const StudyGroup& group, const DataTable& ratings,
                               const StudyLayout& layout) {
  PersonValueFlags flags(static_cast<int>(group.keptCount()),
                         static_cast<int>(layout.variableColumns.size()));
  int person = 0;
  for (std::size_t i = 0; i < group.size(); ++i) {
    if (group.dropped[i]) continue;
    // Advances for kept persons only, which gives the same numbers as analysed in
    // missingRatingsOf: after a dropped second person, the third is number 2.
    ++person;
    for (std::size_t v = 0; v < layout.variableColumns.size(); ++v)
      if (!valueIsThere(group, ratings, i, i, layout.variableColumns[v]))
        flags.setMissing(person, static_cast<int>(v + 1));
  }
  return flags;
}

PersonValueFlags personalityValuesOf(const StudyGroup& group, const DataTable& persons,
                                     const StudyLayout& layout) {
  const std::vector<std::size_t>& columns = layout.personVariableColumns;
  PersonValueFlags flags(static_cast<int>(group.keptCount()), static_cast<int>(columns.size()));
  int person = 0;
  for (std::size_t i = 0; i < group.size(); ++i) {
    if (group.dropped[i]) continue;
    ++person;
    const long row = group.personRows[i];
    // A person without a row in the persons file has each personality value flagged missing; the
    // test for that comes before the cell is read.
    for (std::size_t q = 0; q < columns.size(); ++q)
      if (row == kNoRow || persons.cell(static_cast<std::size_t>(row), columns[q]).isMissing())
        flags.setMissing(person, static_cast<int>(q + 1));
  }
  return flags;
}

}  // namespace kolvan::table
