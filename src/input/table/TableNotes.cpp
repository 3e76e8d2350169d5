/*
 * Builds the messages that tell the user how the columns of a table were understood. notesOf takes
 * the column choices from the layout and the names from the tables, then counts over the gathered
 * groups how many persons rate and how many are rated. A strong imbalance between the two becomes
 * a warning, not an error. The two columnsLine methods turn the stored lists into text only when
 * asked.
 */
#include "input/table/TableNotes.h"

#include <cstdio>

#include "input/table/Labels.h"

namespace kolvan::table {

namespace {

// The separator depends on the text so far, not on the position, so the first name gets none.
std::string listOf(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + printableIdentifier(name);
  return text;
}

std::string columnsLine(const char* what, const std::vector<std::string>& taken,
                        const std::vector<std::string>& skipped) {
  std::string text = std::string(what) + ": " + (taken.empty() ? "none" : listOf(taken));
  if (!skipped.empty()) text += "; columns skipped (they hold no number): " + listOf(skipped);
  return text;
}

// Takes the names from the table's header, so the user sees the columns of the file and not the
// listing labels in the layout.
std::vector<std::string> namesOf(const DataTable& table, const std::vector<std::size_t>& columns) {
  std::vector<std::string> names;
  for (const std::size_t c : columns) names.emplace_back(table.trimmedColumnName(c));
  return names;
}

}  // namespace

std::string TableNotes::columnsLine() const {
  // The qualification is needed: inside the member function the plain name would find the member
  // itself, which takes no arguments.
  return table::columnsLine("variables", variables, skipped);
}

std::string TableNotes::personColumnsLine() const {
  // Both lists must be empty for the line to vanish. If every column was skipped, the line still
  // appears, with 'none' and the skipped names.
  if (personVariables.empty() && skippedPersonColumns.empty()) return "";
  return table::columnsLine("personality variables", personVariables, skippedPersonColumns);
}

// Persons marked as dropped are counted like the others, so the warning speaks of the table as
// read. persons may be null; its two lists then stay empty.
TableNotes notesOf(const DataTable& ratings, const DataTable* persons, const StudyLayout& layout,
                   const std::vector<StudyGroup>& groups) {
  TableNotes notes;
  const std::string actor = printableIdentifier(ratings.trimmedColumnName(layout.actorColumn));
  const std::string partner = printableIdentifier(ratings.trimmedColumnName(layout.partnerColumn));
  notes.mapping =
      "actor = " + actor + " (the one who rates), partner = " + partner + " (the one rated)";
  notes.variables = namesOf(ratings, layout.variableColumns);
  notes.skipped = layout.skippedColumns;
  if (persons) {
    notes.personVariables = namesOf(*persons, layout.personVariableColumns);
    notes.skippedPersonColumns = layout.skippedPersonColumns;
  }

  // In a round robin every person rates and is rated: the two columns hold
  // about as many persons in each group. Far fewer raters than persons rated
  // (or the other way) suggests a column that holds something else.
  std::size_t raters = 0;
  std::size_t rated = 0;
  std::size_t groupsSeen = 0;
  for (const StudyGroup& group : groups) {
    // A group without a grid has no pairs to look up; it is left out of the averages too, as
    // groupsSeen does not count it.
    if (!group.hasGrid()) continue;
    ++groupsSeen;
    const std::size_t n = group.size();
    for (std::size_t p = 0; p < n; ++p) {
      bool rates = false;
      bool isRated = false;
      for (std::size_t q = 0; q < n; ++q) {
        // One pass over q looks along the row of p as actor and down the column of p as partner.
        // The pair (p, p) is included, so a self rating alone counts p on both sides.
        rates = rates || group.ratingRow(p, q) != kNoRow;
        isRated = isRated || group.ratingRow(q, p) != kNoRow;
      }
      raters += rates;
      rated += isRated;
    }
  }
  // Without this return the averages below could divide by zero.
  if (groupsSeen == 0) return notes;
  const auto perGroup = [groupsSeen](std::size_t count) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(count) / static_cast<double>(groupsSeen));
    return std::string(text);
  };
  const auto warn = [&](const std::string& few, std::size_t fewCount, const std::string& many,
                        std::size_t manyCount) {
    notes.warnings.push_back("the column '" + few + "' holds " + perGroup(fewCount) +
                             " distinct persons per group, the column '" + many + "' " +
                             perGroup(manyCount) +
                             ": in a round robin every person rates and is rated; check that "
                             "--actor names the one who rates and --partner the one rated");
  };
  // Warns only when one count is less than half of the other. With 4 raters, 9 persons rated give
  // a warning (8 < 9) but 8 do not. Over 2 groups, 2 raters and 10 rated are shown as 1.0 and 5.0
  // per group.
  if (2 * raters < rated)
    warn(actor, raters, partner, rated);
  else if (2 * rated < raters)
    warn(partner, rated, actor, raters);
  return notes;
}

}  // namespace kolvan::table
