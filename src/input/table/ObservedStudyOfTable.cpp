/*
 * Copies a table's groups into the model's ObservedStudy, keeping values in double precision and
 * leaving gaps empty instead of filling them. Each group gets its number, identifiers and persons;
 * one with a grid also gets its person-level values and then one rating per ordered pair that has
 * at least one number. Variables marked as reversed are turned round on the way, self ratings
 * included, with a limit read once for the whole study.
 */
#include "input/table/ObservedStudyOfTable.h"

#include <charconv>

#include "input/table/Labels.h"

namespace kolvan::table {

namespace {

// Parses the limit's text directly to double, so that limit - value is not rounded to single
// precision first. The caller asks for it only when some variable is reversed.
double reverseLimitOf(const StudyLayout& layout) {
  double limit = 0.0;
  const std::string& text = layout.reverseLimitText;
  std::from_chars(text.data(), text.data() + text.size(), limit);
  return limit;
}

// The value of a cell, or empty for a cell that holds no number.
std::optional<double> numberIn(const DataTable& table, long row, std::size_t column) {
  // Lets callers pass on the result of a row lookup unchecked: a missing row gives the same empty
  // value as a cell without a number.
  if (row == kNoRow) return std::nullopt;
  const CellView cell = table.cell(static_cast<std::size_t>(row), column);
  if (!cell.isNumber()) return std::nullopt;
  return cell.number();
}

// Each person's self ratings (with --self) and personality values (with a persons file).
void addPersonValues(const TableStudy& study, const StudyGroup& group, double limit,
                     ObservedGroup& target) {
  const StudyLayout& layout = study.layout;
  const std::size_t n = group.size();
  if (study.request.selfRatings) {
    // Gives each person an entry, so positions match the group's persons even where someone has no
    // self-rating row.
    target.selfRatings.assign(n, {});
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t v = 0; v < layout.variableColumns.size(); ++v) {
        std::optional<double> value =
            numberIn(*study.ratings, group.ratingRow(i, i), layout.variableColumns[v]);
        // With a limit of 8, a rating of 3 becomes 5. An empty value stays empty.
        if (value && layout.reversed[v]) value = limit - *value;
        target.selfRatings[i].push_back(value);
      }
  }
  // Personality values are taken as they stand, since reversal applies to the rating variables.
  if (study.persons && !layout.personVariableColumns.empty()) {
    target.personality.assign(n, {});
    for (std::size_t i = 0; i < n; ++i)
      for (const std::size_t column : layout.personVariableColumns)
        target.personality[i].push_back(numberIn(*study.persons, group.personRows[i], column));
  }
}

}  // namespace

ObservedStudy observedStudy(const TableStudy& study) {
  ObservedStudy observed;
  observed.tableFile = study.request.tableFile.string();
  observed.variables = study.dyadicNames;
  observed.selfRatings = study.request.selfRatings;
  observed.personalityVariables = study.personalityNames;
  const StudyLayout& layout = study.layout;
  const double limit = layout.hasReversedVariables() ? reverseLimitOf(layout) : 0.0;
  const std::size_t V = layout.variableColumns.size();
  int number = 0;
  for (const StudyGroup& group : study.groups) {
    // The reference stays valid through the iteration because nothing else is appended to groups
    // before the next one.
    ObservedGroup& target = observed.groups.emplace_back();
    // Numbered before the grid test below, so a group without a grid still takes a number and
    // later groups keep their place in the sequence.
    target.number = ++number;
    target.identifier = group.identifier;
    target.shownIdentifier = printableIdentifier(group.identifier);
    target.persons = group.persons;
    for (const std::string& person : group.persons)
      target.shownPersons.push_back(printableIdentifier(person));
    // The pair lookups below need the grid. Without one the group stays in the study with its
    // persons but no values.
    if (!group.hasGrid()) continue;
    const std::size_t n = group.size();
    addPersonValues(study, group, limit, target);
    for (std::size_t actor = 0; actor < n; ++actor)
      for (std::size_t partner = 0; partner < n; ++partner) {
        if (actor == partner) continue;
        const long row = group.ratingRow(actor, partner);
        if (row == kNoRow) continue;
        ObservedRating rating;
        // Positions count from 0 here, in the order of target.persons, unlike the numbers from 1
        // that ObservedRatings takes.
        rating.actor = static_cast<int>(actor);
        rating.partner = static_cast<int>(partner);
        rating.values.resize(V);
        bool any = false;
        for (std::size_t v = 0; v < V; ++v) {
          const CellView cell =
              study.ratings->cell(static_cast<std::size_t>(row), layout.variableColumns[v]);
          if (!cell.isNumber()) continue;
          const double value = cell.number();
          rating.values[v] = layout.reversed[v] ? limit - value : value;
          any = true;
        }
        // A row without a single number adds no rating; a row with some keeps its place for each
        // variable, and those without a number stay as resize left them.
        if (any) target.ratings.push_back(std::move(rating));
      }
  }
  return observed;
}

}  // namespace kolvan::table
