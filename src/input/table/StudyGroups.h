#pragma once
// The groups of a long table: which rows hold which actor's rating of which
// partner. Groups are numbered by their first row; within a group, persons
// by their first appearance as actor or partner (actor first within a row).
// Identifiers may be numbers or texts; numbers are the same identifier when
// their values are equal ("7", "07" and "7.0"), texts when they are equal
// after the blanks around them are dropped.
#include <cstddef>
#include <string>
#include <vector>

#include "input/table/DataTable.h"
#include "input/table/StudyLayout.h"
#include "input/table/TableProblem.h"
#include "model/Limits.h"

namespace kolvan::table {

constexpr std::size_t kMostPersons = kTableLimits.mostPersons;
constexpr std::size_t kMostGroups = kTableLimits.mostGroups;
constexpr long kNoRow = -1;

struct RepeatedRating {
  std::size_t actor = 0;
  std::size_t partner = 0;
  std::size_t row = 0;       // the repeated row
  std::size_t firstRow = 0;  // the row that first held the pair
};

struct StudyGroup {
  std::string identifier;
  std::vector<std::string> persons;  // identifiers, in data order
  // The row of each (actor, partner) pair, actor-major; kNoRow when the
  // table has none. Left empty for a group of more than kMostPersons.
  std::vector<long> ratingRows;
  std::vector<RepeatedRating> repeatedRatings;
  // The row of the persons file of each person; kNoRow when there is none.
  std::vector<long> personRows;
  std::vector<bool> dropped;

  std::size_t size() const { return persons.size(); }
  bool hasGrid() const { return !ratingRows.empty(); }
  long ratingRow(std::size_t actor, std::size_t partner) const {
    return ratingRows[actor * persons.size() + partner];
  }
  std::size_t keptCount() const;
  std::size_t droppedCount() const { return size() - keptCount(); }
};

// The identifier a cell gives, or empty for a missing cell.
std::string identifierOf(const CellView& cell);

// Problems: rows without a group, actor or partner; persons-file rows whose
// group or person has no ratings, or that repeat a person. Repeated ratings
// are recorded in their group, to be reported when both persons stay.
std::vector<StudyGroup> gatherGroups(const DataTable& ratings, const DataTable* persons,
                                     const StudyLayout& layout, ProblemList& problems);

}  // namespace kolvan::table
