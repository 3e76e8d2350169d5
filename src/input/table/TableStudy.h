#pragma once
// A table read and checked, as the analysis takes it: the groups it analyses
// with their persons, the columns and labels of the variables, the
// constructs and reversed variables, the groups' missing ratings and how the
// table was read. The tables themselves stay where they were read; the study
// refers to them.
#include <optional>
#include <string>
#include <vector>

#include "input/table/DataTable.h"
#include "input/table/StudyGroups.h"
#include "input/table/StudyLayout.h"
#include "input/table/TableNotes.h"
#include "input/table/TableRequest.h"
#include "model/MissingRatingsPlan.h"

namespace kolvan::table {

// Which identifier became which person of a group, for the listing.
struct PersonIdentity {
  std::string identifier;
  int dataPosition = 0;    // place in the group as read, from 1
  int analysedNumber = 0;  // number in the analysis, from 1; 0 when dropped
  bool dropped() const { return analysedNumber == 0; }
};

struct GroupIdentity {
  std::string identifier;
  std::vector<PersonIdentity> persons;
  // Why the group is left out of the analysis (too few persons with enough
  // ratings under --missing impute); empty for a group analysed.
  std::string exclusion;
  bool excluded() const { return !exclusion.empty(); }
};

struct TableStudy {
  TableRequest request;
  const DataTable* ratings = nullptr;
  const DataTable* persons = nullptr;  // null without a persons file
  StudyLayout layout;
  // The groups analysed, in the table's order, with their dropped persons.
  std::vector<StudyGroup> groups;
  // Per group analysed: its missing ratings, or nothing for a complete group.
  std::vector<std::optional<GroupMissingRatings>> missingRatings;
  // Every group of the table, in its order, left-out groups included.
  std::vector<GroupIdentity> identities;
  // The columns of the variables (their labels are the layout's).
  std::vector<std::string> dyadicNames;
  std::vector<std::string> personalityNames;
  TableNotes notes;  // how the table was read, for the console and the listing

  bool anyMissingRatings() const {
    for (const auto& group : missingRatings)
      if (group) return true;
    return false;
  }
  int droppedTotal() const {
    std::size_t total = 0;
    for (const StudyGroup& group : groups) total += group.droppedCount();
    return static_cast<int>(total);
  }
};

}  // namespace kolvan::table
