/*
 * Turns a long ratings table into groups, each with a square grid that gives the row of an actor's
 * rating of a partner. A first pass over the ratings numbers groups and persons through a
 * GroupIndex and notes where each row belongs. When the group sizes are final, a second pass fills
 * the grids from these notes. A persons table, if given, is then matched against the same index
 * and cannot add groups or persons. Rows that cannot be used are reported in the ProblemList and
 * skipped, so one run can report many of them.
 */
#include "input/table/StudyGroups.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "input/table/NumberText.h"

namespace kolvan::table {

namespace {

// Where a row of ratings belongs; a row without a group, actor or partner
// belongs nowhere.
struct RowPlacement {
  // Marks a row that was skipped in the first pass; the second pass tests for it before it uses
  // the indexes.
  static constexpr std::uint32_t kNowhere = 0xFFFFFFFF;
  std::uint32_t group = kNowhere;
  std::uint32_t actor = 0;
  std::uint32_t partner = 0;
  bool placed() const { return group != kNowhere; }
};

// Finds the number of a group or person by its identifier. The maps hold the numbers and the
// caller's groups hold the names, so the same vector must be passed in each call and must not grow
// elsewhere.
class GroupIndex {
 public:
  std::size_t groupOf(const std::string& identifier, std::vector<StudyGroup>& groups) {
    // The rows of a group mostly follow each other: the last group is tried first.
    if (lastGroup_ < groups.size() && groups[lastGroup_].identifier == identifier)
      return lastGroup_;
    // The size before the insertion is the next free number; an identifier already known keeps its
    // old one.
    const auto [where, added] = groups_.try_emplace(identifier, groups.size());
    if (added) {
      groups.push_back(StudyGroup{identifier, {}, {}, {}, {}, {}});
      // One map of persons per group, at the same index: personOf and findPerson use
      // persons_[group] unchecked.
      persons_.emplace_back();
    }
    lastGroup_ = where->second;
    return where->second;
  }
  std::size_t personOf(std::size_t group, const std::string& identifier,
                       std::vector<StudyGroup>& groups) {
    const auto [where, added] = persons_[group].try_emplace(identifier, groups[group].size());
    if (added) groups[group].persons.push_back(identifier);
    return where->second;
  }
  // The same for an actor: the rows of one actor mostly follow each other.
  std::size_t actorOf(std::size_t group, const std::string& identifier,
                      std::vector<StudyGroup>& groups) {
    // The group is compared too, since the same identifier in another group is another person.
    if (group != lastActorGroup_ || identifier != lastActor_) {
      lastActorGroup_ = group;
      lastActor_ = identifier;
      lastActorIndex_ = personOf(group, identifier, groups);
    }
    return lastActorIndex_;
  }
  // Looks up without adding; null means that the ratings have no such group.
  const std::size_t* findGroup(const std::string& identifier) const {
    const auto where = groups_.find(identifier);
    return where == groups_.end() ? nullptr : &where->second;
  }
  const std::size_t* findPerson(std::size_t group, const std::string& identifier) const {
    const auto where = persons_[group].find(identifier);
    return where == persons_[group].end() ? nullptr : &where->second;
  }

 private:
  std::unordered_map<std::string, std::size_t> groups_;
  std::vector<std::unordered_map<std::string, std::size_t>> persons_;
  // The starting value is above any index, so the first call goes to the map.
  std::size_t lastGroup_ = static_cast<std::size_t>(-1);
  std::size_t lastActorGroup_ = static_cast<std::size_t>(-1);
  std::string lastActor_;
  std::size_t lastActorIndex_ = 0;
};

TableProblem rowProblem(const DataTable& table, std::size_t row, std::size_t column,
                        std::string message) {
  const RowOrigin origin = table.origin(row);
  return {table.sourceName(), origin.line, origin.dataRow, table.columnName(column),
          std::move(message)};
}

// Needs the finished groups: it sizes personRows by them and takes group and person numbers from
// the index the ratings filled.
void placePersonRows(const DataTable& persons, const StudyLayout& layout, GroupIndex& index,
                     std::vector<StudyGroup>& groups, ProblemList& problems) {
  for (StudyGroup& group : groups) group.personRows.assign(group.size(), kNoRow);
  for (std::size_t row = 0; row < persons.rowCount(); ++row) {
    const std::string groupIdentifier = identifierOf(persons.cell(row, layout.personsGroupColumn));
    const std::string personIdentifier =
        identifierOf(persons.cell(row, layout.personsPersonColumn));
    if (groupIdentifier.empty() || personIdentifier.empty()) {
      problems.add(rowProblem(
          persons, row,
          groupIdentifier.empty() ? layout.personsGroupColumn : layout.personsPersonColumn,
          "missing value: the row belongs to no group or person"));
      continue;
    }
    const std::size_t* group = index.findGroup(groupIdentifier);
    if (!group) {
      problems.add(rowProblem(persons, row, layout.personsGroupColumn,
                              "group '" + groupIdentifier + "' has no ratings in the table"));
      continue;
    }
    const std::size_t* person = index.findPerson(*group, personIdentifier);
    if (!person) {
      problems.add(rowProblem(persons, row, layout.personsPersonColumn,
                              "person '" + personIdentifier + "' of group '" + groupIdentifier +
                                  "' has no ratings in the table"));
      continue;
    }
    // The first row of a person stays; a later one is reported with the number of the first and
    // changes nothing.
    long& personRow = groups[*group].personRows[*person];
    if (personRow != kNoRow) {
      problems.add(rowProblem(
          persons, row, layout.personsPersonColumn,
          "person '" + personIdentifier + "' of group '" + groupIdentifier +
              "' again (first in row " +
              std::to_string(persons.origin(static_cast<std::size_t>(personRow)).dataRow) + ")"));
      continue;
    }
    personRow = static_cast<long>(row);
  }
}

}  // namespace

// Numbers are brought to one spelling, so that 7, 07 and 7.0 find the same map entry.
std::string identifierOf(const CellView& cell) {
  if (cell.isText()) return std::string(cell.text);
  if (!cell.isNumber()) return {};
  // A whole number of up to 15 digits without leading zeros is written as
  // its shortest text already.
  const std::string_view text = cell.text;
  // "42" is taken as it is, while "042", "42.0" and an empty text go through the number. "0" alone
  // passes the test for leading zeros.
  const bool canonical =
      !text.empty() && text.size() <= 15 && (text[0] != '0' || text.size() == 1) &&
      std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  return canonical ? std::string(text) : shortestText(cell.number());
}

std::size_t StudyGroup::keptCount() const {
  std::size_t kept = 0;
  // An empty list of flags means that nobody was dropped; it is tested first, so that the flags
  // are not indexed.
  for (std::size_t i = 0; i < size(); ++i) kept += dropped.empty() || !dropped[i];
  return kept;
}

std::vector<StudyGroup> gatherGroups(const DataTable& ratings, const DataTable* persons,
                                     const StudyLayout& layout, ProblemList& problems) {
  std::vector<StudyGroup> groups;
  GroupIndex index;
  std::vector<RowPlacement> placements(ratings.rowCount());
  for (std::size_t row = 0; row < ratings.rowCount(); ++row) {
    const std::string group = identifierOf(ratings.cell(row, layout.groupColumn));
    const std::string actor = identifierOf(ratings.cell(row, layout.actorColumn));
    const std::string partner = identifierOf(ratings.cell(row, layout.partnerColumn));
    bool complete = true;
    // Each missing identifier of the row is reported, not just the first.
    for (const auto& [identifier, column] :
         {std::pair{&group, layout.groupColumn}, std::pair{&actor, layout.actorColumn},
          std::pair{&partner, layout.partnerColumn}})
      if (identifier->empty()) {
        problems.add(rowProblem(ratings, row, column,
                                "missing value: the row belongs to no group, actor or partner"));
        complete = false;
      }
    // Leaves before the index is touched, so an incomplete row creates no group and no person.
    if (!complete) continue;
    // Rows, and so groups and persons, are fewer than 2^32: a table's text
    // store is limited to that.
    const std::size_t groupIndex = index.groupOf(group, groups);
    RowPlacement& placement = placements[row];
    placement.group = static_cast<std::uint32_t>(groupIndex);
    // The actor is numbered before the partner; swapping the two statements would change the order
    // of persons.
    placement.actor = static_cast<std::uint32_t>(index.actorOf(groupIndex, actor, groups));
    placement.partner = static_cast<std::uint32_t>(index.personOf(groupIndex, partner, groups));
  }

  for (StudyGroup& group : groups) {
    group.dropped.assign(group.size(), false);
    // The grid grows with the square of the group size, so a group above the limit gets none and
    // hasGrid() tells it apart.
    if (group.size() <= kMostPersons) group.ratingRows.assign(group.size() * group.size(), kNoRow);
  }
  for (std::size_t row = 0; row < placements.size(); ++row) {
    const RowPlacement& placement = placements[row];
    if (!placement.placed()) continue;
    StudyGroup& group = groups[placement.group];
    if (!group.hasGrid()) continue;
    // Actor-major: in a group of 4, actor 2 and partner 1 give cell 2 * 4 + 1 = 9, as ratingRow()
    // reads it.
    long& cellRow = group.ratingRows[placement.actor * group.size() + placement.partner];
    if (cellRow == kNoRow)
      cellRow = static_cast<long>(row);
    else
      group.repeatedRatings.push_back(
          {placement.actor, placement.partner, row, static_cast<std::size_t>(cellRow)});
  }
  if (persons) placePersonRows(*persons, layout, index, groups, problems);
  return groups;
}

}  // namespace kolvan::table
