/*
 * Decides whether results can name groups and persons by the value labels of the ratings table or
 * must fall back on their codes. identifierNamesOf gathers the labels and has clashAmong look for
 * two codes with one name; a clash clears that set of labels and leaves a warning. Group labels
 * are settled first, because the warning about persons uses them.
 */
#include "input/table/IdentifierNames.h"

#include <map>
#include <optional>

#include "input/table/Labels.h"

namespace kolvan::table {

namespace {

// Two codes that the labels give the same name: the name and the two codes.
struct NameClash {
  std::string name;
  std::string first;
  std::string second;
};

std::optional<NameClash> clashAmong(const std::vector<std::string>& codes,
                                    const ValueLabels& labels) {
  // The codes are looked up as groups whatever they stand for, so the same check serves person
  // codes with person labels.
  const IdentifierNames names(labels, {});
  std::map<std::string, const std::string*> codeOf;
  for (const std::string& code : codes) {
    const std::string& name = names.group(code);
    const auto [place, added] = codeOf.emplace(name, &code);
    // The same code twice is no clash. With codes 1 and 2 both labelled 'Red', code 2 finds the
    // name held by 1, and the two are returned.
    if (!added && *place->second != code) return NameClash{name, *place->second, code};
  }
  return std::nullopt;
}

std::string quotedName(const std::string& text) { return "'" + printableIdentifier(text) + "'"; }

std::string clashText(const NameClash& clash) {
  return quotedName(clash.name) + " for " + quotedName(clash.first) + " and " +
         quotedName(clash.second);
}

}  // namespace

IdentifierNaming identifierNamesOf(const DataTable& ratings, const StudyLayout& layout,
                                   const std::vector<std::string>& groupCodes,
                                   const std::vector<std::vector<std::string>>& personCodes) {
  IdentifierNaming naming;
  ValueLabels groups = ratings.valueLabels(layout.groupColumn);
  if (!groups.empty()) {
    if (const auto clash = clashAmong(groupCodes, groups)) {
      naming.warnings.push_back("the value labels of column " +
                                quotedName(ratings.columnName(layout.groupColumn)) +
                                " name two groups alike (" + clashText(*clash) +
                                "): the results name the groups by their codes");
      groups.clear();
    }
  }
  // A person's label from the actor column, else from the partner column.
  ValueLabels persons = ratings.valueLabels(layout.actorColumn);
  for (const auto& [code, label] : ratings.valueLabels(layout.partnerColumn))
    persons.emplace(code, label);
  if (!persons.empty()) {
    // Names must differ only within a group, so two groups may each have an 'Ann'. A single clash
    // drops the person labels for all groups, and the search ends with one warning.
    for (std::size_t g = 0; g < personCodes.size(); ++g) {
      const auto clash = clashAmong(personCodes[g], persons);
      if (!clash) continue;
      const std::string group = g < groupCodes.size() ? groupCodes[g] : std::string();
      naming.warnings.push_back(
          "the value labels of the actor and partner columns name two persons of group " +
          quotedName(IdentifierNames(groups, {}).group(group)) + " alike (" + clashText(*clash) +
          "): the results name the persons by their codes");
      persons.clear();
      break;
    }
  }
  naming.names = IdentifierNames(std::move(groups), std::move(persons));
  return naming;
}

}  // namespace kolvan::table
