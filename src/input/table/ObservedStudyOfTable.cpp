#include "input/table/ObservedStudyOfTable.h"

#include <charconv>

#include "input/table/Labels.h"

namespace kolvan::table {

namespace {

double reverseLimitOf(const StudyLayout& layout) {
  double limit = 0.0;
  const std::string& text = layout.reverseLimitText;
  std::from_chars(text.data(), text.data() + text.size(), limit);
  return limit;
}

}  // namespace

ObservedStudy observedStudy(const TableStudy& study) {
  ObservedStudy observed;
  observed.tableFile = study.request.tableFile.string();
  observed.variables = study.dyadicNames;
  const StudyLayout& layout = study.layout;
  const double limit = layout.hasReversedVariables() ? reverseLimitOf(layout) : 0.0;
  const std::size_t V = layout.variableColumns.size();
  int number = 0;
  for (const StudyGroup& group : study.groups) {
    ObservedGroup& target = observed.groups.emplace_back();
    target.number = ++number;
    target.identifier = group.identifier;
    target.shownIdentifier = printableIdentifier(group.identifier);
    target.persons = group.persons;
    for (const std::string& person : group.persons)
      target.shownPersons.push_back(printableIdentifier(person));
    if (!group.hasGrid()) continue;
    const std::size_t n = group.size();
    for (std::size_t actor = 0; actor < n; ++actor)
      for (std::size_t partner = 0; partner < n; ++partner) {
        if (actor == partner) continue;
        const long row = group.ratingRow(actor, partner);
        if (row == kNoRow) continue;
        ObservedRating rating;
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
        if (any) target.ratings.push_back(std::move(rating));
      }
  }
  return observed;
}

}  // namespace kolvan::table
