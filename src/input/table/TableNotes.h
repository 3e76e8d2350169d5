#pragma once
// What a table run tells the user about how it read the table: which columns
// are the actor and the partner, which columns became variables and which
// were skipped, and warnings about a mapping that looks turned around.
#include <string>
#include <vector>

#include "input/table/DataTable.h"
#include "input/table/StudyGroups.h"
#include "input/table/StudyLayout.h"

namespace kolvan::table {

struct TableNotes {
  // "actor = rater (the one who rates), partner = target (the one rated)"
  std::string mapping;
  std::vector<std::string> variables;  // the columns of the dyadic variables
  std::vector<std::string> skipped;    // columns left out: they hold no number
  std::vector<std::string> personVariables;
  std::vector<std::string> skippedPersonColumns;
  std::vector<std::string> warnings;  // each a sentence without "warning:"

  // "variables: x, y; skipped (no numbers): note"
  std::string columnsLine() const;
  std::string personColumnsLine() const;  // empty without a persons file
};

TableNotes notesOf(const DataTable& ratings, const DataTable* persons, const StudyLayout& layout,
                   const std::vector<StudyGroup>& groups);

}  // namespace kolvan::table
