/*
 * Checks the groups of a study before analysis and adds what is wrong to a ProblemList rather than
 * stopping at the first problem. checkGroups looks at the number of groups, works out once which
 * variables have self ratings anywhere, and hands the groups to a GroupChecker. That goes through
 * a group's size, ratings and personality values and, with imputation, counts the persons who have
 * values. Dropped persons are passed over, as actor and as partner. The tables, groups, layout and
 * request are only read, so chunks of groups can run side by side as long as each has its own
 * ProblemList.
 */
#include "input/table/GroupChecks.h"

#include <algorithm>
#include <optional>

#include "input/table/CloseNames.h"
#include "input/table/ChunkedWork.h"
#include "input/table/Labels.h"
#include "input/table/NumberText.h"
#include "model/GroupSizeRules.h"
#include "model/MissingRatingsPlan.h"

namespace kolvan::table {

namespace {

// Holds references to the tables, layout, request and problem list, so these must outlive it. It
// keeps nothing from one group to the next: what it finds goes straight to problems_, the one
// thing that checkers on different threads must not share.
class GroupChecker {
 public:
  GroupChecker(const DataTable& ratings, const DataTable* persons, const StudyLayout& layout,
               const TableRequest& request, ProblemList& problems)
      : ratings_(ratings),
        persons_(persons),
        layout_(layout),
        request_(request),
        problems_(problems) {}

  // The upper limit counts the persons as read, dropped ones too; the lower limits count those
  // kept. With 6 persons of whom 2 are dropped, the text reads "4 persons after dropping 2
  // incomplete".
  void checkSize(const StudyGroup& group) {
    const std::size_t kept = group.keptCount();
    const std::string name = "group '" + group.identifier + "' has ";
    const std::string after =
        group.droppedCount() == 0
            ? std::string()
            : " after dropping " + std::to_string(group.droppedCount()) + " incomplete";
    const std::string persons = std::to_string(kept) + " persons" + after;
    if (group.size() > kMostPersons) {
      groupProblem(name + std::to_string(group.size()) + " persons; a group has at most " +
                   std::to_string(kMostPersons));
      return;
    }
    switch (groupSizeFault(static_cast<int>(kept), request_.noReciprocity ? 1 : 0,
                           request_.jackknife ? 1 : 0, static_cast<int>(kMostPersons))) {
      case GroupSizeFault::None:
      case GroupSizeFault::TooLarge:  // kept persons are no more than the group's
        return;
      case GroupSizeFault::TooSmall:
        groupProblem(name + persons + "; a group needs at least 4, or 3 with --no-reciprocity");
        return;
      case GroupSizeFault::ThreeNeedsNoReciprocity:
        groupProblem(name + persons + "; a group of three needs --no-reciprocity");
        return;
      case GroupSizeFault::TooSmallToJackknife:
        groupProblem(name + persons +
                     "; the jackknife needs at least 5 persons, or 4 with --no-reciprocity");
        return;
    }
  }

  // Walks the ordered pairs, so actor A with partner B and actor B with partner A are separate
  // cells: 5 kept persons give 20 pairs and 5 self cells.
  void checkRatings(const StudyGroup& group) {
    if (!group.hasGrid()) return;
    const std::size_t n = group.size();
    // explainMissingRows also adds problems of its own, so it runs once, before the walk; its
    // result then silences the single missing-row problems of the persons it names. With
    // imputation such gaps are allowed and nobody needs explaining.
    const std::vector<bool> explained =
        request_.imputeMissing ? std::vector<bool>(n, false) : explainMissingRows(group);
    for (std::size_t actor = 0; actor < n; ++actor) {
      if (group.dropped[actor]) continue;
      for (std::size_t partner = 0; partner < n; ++partner) {
        if (group.dropped[partner]) continue;
        const long row = group.ratingRow(actor, partner);
        if (actor == partner) {
          checkSelfRow(group, actor, row);
          continue;
        }
        // Imputed groups may miss values and rows of two distinct persons.
        if (row == kNoRow) {
          // One explained person of the two is enough to stay silent, since that person's problem
          // already covers the gap. Rows that do exist still have their values checked.
          if (!request_.imputeMissing && !explained[actor] && !explained[partner])
            groupProblem("group '" + group.identifier + "': no row for actor '" +
                         group.persons[actor] + "' and partner '" + group.persons[partner] + "'");
          continue;
        }
        checkValues(static_cast<std::size_t>(row), request_.imputeMissing);
      }
    }
    // The problem stands at the repeated row and its text names the first one: with data row 9
    // repeating data row 4, it is placed at row 9 and says "first in row 4".
    for (const RepeatedRating& repeated : group.repeatedRatings) {
      if (group.dropped[repeated.actor] || group.dropped[repeated.partner]) continue;
      const RowOrigin origin = ratings_.origin(repeated.row);
      problems_.add({ratings_.sourceName(), origin.line, origin.dataRow, "",
                     "group '" + group.identifier + "', actor '" + group.persons[repeated.actor] +
                         "' and partner '" + group.persons[repeated.partner] +
                         "' again (first in row " +
                         std::to_string(ratings_.origin(repeated.firstRow).dataRow) + ")"});
    }
  }

  // With imputation a person may lack a row or a value: personality values are
  // used where present.
  void checkPersonality(const StudyGroup& group) {
    if (!persons_) return;
    for (std::size_t person = 0; person < group.size(); ++person) {
      if (group.dropped[person]) continue;
      const long row = group.personRows[person];
      if (row == kNoRow) {
        // The source here is the persons table, so this does not go through groupProblem, which
        // names the ratings table.
        if (!request_.imputeMissing)
          problems_.add({persons_->sourceName(), 0, 0, "",
                         "person '" + group.persons[person] + "' of group '" + group.identifier +
                             "' has no row"});
        continue;
      }
      for (const std::size_t column : layout_.personVariableColumns)
        checkValue(*persons_, static_cast<std::size_t>(row), column, false,
                   request_.imputeMissing);
    }
  }

  // With imputation, self ratings and personality values are used where
  // present: every mean and covariance of them needs enough persons with its
  // values, each variable alone and each two of them (the self ratings of a
  // variable that has none in the whole table are not read).
  void checkPersonValueCounts(const StudyGroup& group, const std::vector<bool>& selfRated) {
    // Without imputation each gap of a kept person is already a problem in checkRatings or
    // checkPersonality, so only runs with imputation need the counts.
    if (!request_.imputeMissing) return;
    struct Values {
      std::string name;
      std::vector<bool> present;  // per person of the group as read
    };
    std::vector<Values> columns;
    const std::size_t n = group.size();
    for (std::size_t v = 0; v < layout_.variableColumns.size(); ++v) {
      // selfRated speaks for the whole table: a variable with self ratings in another group but
      // none in this one stays in, and counts 0 persons here.
      if (!request_.selfRatings || !selfRated[v]) continue;
      // The reference is good only until the next emplace_back, which may move the elements, so
      // each turn of the loop takes a new one.
      Values& values = columns.emplace_back();
      values.name = "a self rating of '" + ratings_.columnName(layout_.variableColumns[v]) + "'";
      for (std::size_t i = 0; i < n; ++i) {
        const long row = group.ratingRow(i, i);
        values.present.push_back(
            row != kNoRow &&
            !ratings_.cell(static_cast<std::size_t>(row), layout_.variableColumns[v]).isMissing());
      }
    }
    // Without a persons table the list is empty, so the loop touches neither persons_ nor
    // personRows.
    for (const std::size_t column : persons_ ? layout_.personVariableColumns
                                             : std::vector<std::size_t>()) {
      Values& values = columns.emplace_back();
      values.name = "a value of '" + persons_->columnName(column) + "'";
      for (std::size_t i = 0; i < n; ++i) {
        const long row = group.personRows[i];
        values.present.push_back(
            row != kNoRow && !persons_->cell(static_cast<std::size_t>(row), column).isMissing());
      }
    }
    // b starts at a, so the pair (a, a) counts one variable alone; three columns are taken as 0-0,
    // 0-1, 0-2, 1-1, 1-2, 2-2. The pairs need their own count: if persons 1 to 4 have the first
    // value and 3 to 6 the second, each value has 4 persons but both together only 2.
    for (std::size_t a = 0; a < columns.size(); ++a)
      for (std::size_t b = a; b < columns.size(); ++b) {
        std::size_t both = 0;
        for (std::size_t i = 0; i < n; ++i)
          both += !group.dropped[i] && columns[a].present[i] && columns[b].present[i];
        if (both >= static_cast<std::size_t>(kSmallestPersonValueCount)) continue;
        const std::string what = a == b ? columns[a].name
                                        : "both " + columns[a].name + " and " + columns[b].name;
        groupProblem("group '" + printableIdentifier(group.identifier) + "': " +
                         (both == 1 ? std::string("1 person has ")
                                    : std::to_string(both) + " persons have ") +
                         what,
                     "self ratings and personality values with gaps need at least " +
                         std::to_string(kSmallestPersonValueCount) +
                         " persons in every group with each value and with each two of them: "
                         "add the missing values, or leave the variable out");
        return;  // one message a group
      }
  }

 private:
  void groupProblem(std::string message, std::string advice = "") {
    problems_.add({ratings_.sourceName(), 0, 0, "", std::move(message), std::move(advice)});
  }

  // Persons whose missing rows have one cause, named once instead of a
  // problem for every missing row: an identifier in few rows that looks like
  // another one of the group (a typing slip), and a person who only rates or
  // is only rated. Returns which persons are so explained.
  std::vector<bool> explainMissingRows(const StudyGroup& group) {
    const std::size_t n = group.size();
    std::vector<std::size_t> asActor(n, 0);
    std::vector<std::size_t> asPartner(n, 0);
    std::vector<long> firstRow(n, kNoRow);
    for (std::size_t actor = 0; actor < n; ++actor)
      for (std::size_t partner = 0; partner < n; ++partner) {
        const long row = group.ratingRow(actor, partner);
        if (actor == partner || row == kNoRow || group.dropped[actor] || group.dropped[partner])
          continue;
        // The grid gives one row for an ordered pair, so a pair counts once however often the
        // table repeats it. firstRow ends up as the lowest row index in which the person is actor
        // or partner.
        ++asActor[actor];
        ++asPartner[partner];
        for (const std::size_t person : {actor, partner})
          if (firstRow[person] == kNoRow || row < firstRow[person]) firstRow[person] = row;
      }
    std::vector<bool> explained(n, false);
    const std::string groupName = "group '" + printableIdentifier(group.identifier) + "': ";
    std::vector<std::string> onlyRated, onlyRate;  // the persons' names, quoted
    for (std::size_t person = 0; person < n; ++person) {
      if (group.dropped[person]) continue;
      const std::size_t rows = asActor[person] + asPartner[person];
      const std::string name = "'" + printableIdentifier(group.persons[person]) + "'";
      // With k other kept persons a complete person has 2k rows, k as actor and k as partner: 8 in
      // a group of 5. A person with no rows is left unexplained, so checkRatings reports those
      // gaps pair by pair, save where the other person is explained. Passing this test also means
      // that firstRow is set.
      if (rows == 0 || rows >= 2 * (keptOthers(group, person))) continue;
      // A slip is tried before the one-sided cases, because an identifier mistyped in a single row
      // is also only actor or only partner and would be reported as such. If 'Anna' is typed 'Ana'
      // in one row, 'Ana' has 1 row, is one letter away, and the advice asks whether 'Anna' was
      // meant.
      if (const auto similar = similarPerson(group, person, asActor, asPartner); rows <= 2 && similar) {
        const long row = ratings_.origin(static_cast<std::size_t>(firstRow[person])).dataRow;
        groupProblem(groupName + "person " + name + " appears in " + std::to_string(rows) +
                         (rows == 1 ? " row" : " rows") + " (row " + std::to_string(row) +
                         (rows == 1 ? ")" : ", ...)"),
                     "did you mean '" + printableIdentifier(group.persons[*similar]) + "'?");
        // The rows the slip took are missing for the person meant.
        explained[person] = true;
        explained[*similar] = true;
      } else if (asActor[person] == 0) {
        onlyRated.push_back(name);
        explained[person] = true;
      } else if (asPartner[person] == 0) {
        onlyRate.push_back(name);
        explained[person] = true;
      }
    }
    // role is the side on which these persons have no row, and verb tells which ratings are
    // missing: persons who are only rated have no row as actor, so the ratings to add are those
    // they give.
    reportOneSided(groupName, onlyRated, "is only rated", "are only rated", "actor", "give");
    reportOneSided(groupName, onlyRate, "only rates", "only rate", "partner", "get");
    return explained;
  }

  // Persons of a group who only rate, or are only rated: one problem for all of them.
  void reportOneSided(const std::string& groupName, const std::vector<std::string>& names,
                      const char* one, const char* many, const char* role, const char* verb) {
    if (names.empty()) return;
    const std::string leaveOut = " out (--missing drop or impute)";
    if (names.size() == 1) {
      const std::string& name = names.front();
      groupProblem(groupName + name + " " + one + ": no row has " + name + " as " + role,
                   "add the ratings " + name + " " + verb + "s, or leave the person" + leaveOut);
      return;
    }
    constexpr std::size_t kNamed = 10;
    std::string list;
    // Names past the first ten are only counted: 12 names list 10 and end in "and 2 more".
    for (std::size_t i = 0; i < names.size() && i < kNamed; ++i) list += (i ? ", " : "") + names[i];
    if (names.size() > kNamed) list += " and " + std::to_string(names.size() - kNamed) + " more";
    groupProblem(groupName + std::to_string(names.size()) + " persons " + many +
                     ": no row has them as " + role + ": " + list,
                 std::string("add the ratings they ") + verb + ", or leave them" + leaveOut);
  }

  static std::size_t keptOthers(const StudyGroup& group, std::size_t person) {
    std::size_t others = 0;
    for (std::size_t i = 0; i < group.size(); ++i) others += i != person && !group.dropped[i];
    return others;
  }

  // Another person of the group with many rows whose identifier differs by
  // a letter or two (or only in upper and lower case).
  static std::optional<std::size_t> similarPerson(const StudyGroup& group, std::size_t person,
                                                  const std::vector<std::size_t>& asActor,
                                                  const std::vector<std::size_t>& asPartner) {
    const std::string& identifier = group.persons[person];
    std::optional<std::size_t> closest;
    std::size_t closestDistance = 0;
    for (std::size_t other = 0; other < group.size(); ++other) {
      // A candidate needs at least 3 rows, while the caller uses the answer only for a person with
      // at most 2, so two rare identifiers are not taken for slips of each other.
      if (other == person || group.dropped[other] || asActor[other] + asPartner[other] <= 2)
        continue;
      const std::size_t distance = editDistance(identifier, group.persons[other]);
      // The allowed distance grows with the length in bytes and stops at 2: length 1 allows 0,
      // lengths 2 to 4 allow 1, and 5 or more allow 2. Among one-character codes, '1' is thus not
      // taken for a slip of '2'.
      const std::size_t allowed = std::min<std::size_t>(2, (identifier.size() + 1) / 3);
      if (distance > allowed) continue;
      // The strict comparison keeps the earliest person of the group when distances are equal.
      if (!closest || distance < closestDistance) {
        closest = other;
        closestDistance = distance;
      }
    }
    return closest;
  }

  // With imputation a self rating may be missing, as a value or as a row.
  void checkSelfRow(const StudyGroup& group, std::size_t person, long row) {
    if (request_.selfRatings) {
      if (row != kNoRow)
        checkValues(static_cast<std::size_t>(row), request_.imputeMissing);
      else if (!request_.imputeMissing)
        groupProblem("group '" + group.identifier +
                     "': no self rating row (actor = partner) for '" + group.persons[person] + "'");
      return;
    }
    if (row == kNoRow) return;
    // A self row is accepted without --self as long as all its variables are missing. The first
    // value found gives one problem for the row, not one for each column.
    for (const std::size_t column : layout_.variableColumns)
      if (!ratings_.cell(static_cast<std::size_t>(row), column).isMissing()) {
        const RowOrigin origin = ratings_.origin(static_cast<std::size_t>(row));
        problems_.add({ratings_.sourceName(), origin.line, origin.dataRow, "",
                       "a self rating (actor = partner) without --self",
                       "give --self, or leave the values of such rows empty"});
        return;
      }
  }

  void checkValues(std::size_t row, bool missingAllowed = false) {
    for (const std::size_t column : layout_.variableColumns)
      checkValue(ratings_, row, column, true, missingAllowed);
  }

  // The tests run in a fixed order: missing, text, single precision, range. cell.number() is read
  // only once the cell is known to be neither missing nor text, and the first test that fails ends
  // the check, so a value gets one problem at most.
  void checkValue(const DataTable& table, std::size_t row, std::size_t column, bool dyadic,
                  bool missingAllowed = false) {
    const CellView cell = table.cell(row, column);
    if (cell.isMissing()) {
      if (!missingAllowed) rowProblem(table, row, column, "missing value");
      return;
    }
    if (cell.isText()) {
      // Texts of one column are one problem, counted over its rows; numbers
      // written with a decimal comma get their own advice.
      const bool decimalComma = isDecimalCommaNumber(cell.text);
      rowProblem(table, row, column, "not a number",
                 decimalComma ? "the decimal mark seems to be a comma: give --decimal ','" : "",
                 {std::string(cell.text)});
      return;
    }
    // A number cell may come with its text or with the value alone. Where there is text, that is
    // what is tested and shown; otherwise it is the stored number, written in its shortest form.
    const bool fits = cell.text.empty() ? singlePrecisionValue(cell.number()).has_value()
                                        : readsAsSinglePrecision(cell.text);
    const auto shown = [&cell] {
      return cell.text.empty() ? shortestText(cell.number()) : std::string(cell.text);
    };
    if (!fits) {
      rowProblem(table, row, column, "value " + shown() + " is too large (single precision)");
      return;
    }
    if (dyadic && layout_.range && !layout_.range->holds(cell.number()))
      rowProblem(table, row, column,
                 "value " + shown() + " is outside the range " + layout_.range->text);
  }

  void rowProblem(const DataTable& table, std::size_t row, std::size_t column,
                  std::string message, std::string advice = "",
                  std::vector<std::string> texts = {}) {
    const RowOrigin origin = table.origin(row);
    TableProblem problem{table.sourceName(), origin.line,         origin.dataRow,
                         table.columnName(column), std::move(message), std::move(advice)};
    // The cell's text travels beside the message, so "not a number" reads the same whatever the
    // cells of a column hold.
    problem.texts = std::move(texts);
    problems_.add(std::move(problem));
  }

  const DataTable& ratings_;
  const DataTable* persons_;
  const StudyLayout& layout_;
  const TableRequest& request_;
  ProblemList& problems_;
};

// Per dyadic variable, whether some person of some group has a self rating of it
// (only with --self and imputation, where self ratings may be missing).
std::vector<bool> selfRatedVariables(const std::vector<StudyGroup>& groups,
                                     const DataTable& ratings, const StudyLayout& layout,
                                     const TableRequest& request) {
  std::vector<bool> rated(layout.variableColumns.size(), false);
  // Unless both options are given the result stays all false, and checkPersonValueCounts then
  // takes in no self ratings.
  if (!request.selfRatings || !request.imputeMissing) return rated;
  for (const StudyGroup& group : groups) {
    if (!group.hasGrid()) continue;
    for (std::size_t i = 0; i < group.size(); ++i) {
      const long row = group.ratingRow(i, i);
      // A variable that only dropped persons rated themselves on counts as having no self ratings.
      if (group.dropped[i] || row == kNoRow) continue;
      for (std::size_t v = 0; v < rated.size(); ++v) {
        const CellView cell = ratings.cell(static_cast<std::size_t>(row), layout.variableColumns[v]);
        rated[v] = rated[v] || !cell.isMissing();
      }
    }
  }
  return rated;
}

}  // namespace

void checkGroups(const std::vector<StudyGroup>& groups, const DataTable& ratings,
                 const DataTable* persons, const StudyLayout& layout, const TableRequest& request,
                 ProblemList& problems, int threads) {
  // Neither of these two problems ends the checks. With no groups the later loops have nothing to
  // do; with too many, the groups are still checked and their problems listed as well.
  if (groups.empty())
    problems.add({ratings.sourceName(), 0, 0, "", "the table has no rows of ratings"});
  if (groups.size() > kMostGroups)
    problems.add({ratings.sourceName(), 0, 0, "",
                  std::to_string(groups.size()) + " groups; at most " +
                      std::to_string(kMostGroups) + " are analysed in one run"});
  // Needs all groups, while a chunk sees only its own, so it is worked out before any thread
  // starts and then only read.
  const std::vector<bool> selfRated = selfRatedVariables(groups, ratings, layout, request);
  // A group's problems are added in the order size, ratings, personality, value counts. The value
  // counts read the self cells of the grid, hence the hasGrid() test, which checkRatings makes for
  // itself.
  const auto checkChunk = [&](std::size_t first, std::size_t last, ProblemList& found) {
    GroupChecker checker(ratings, persons, layout, request, found);
    for (std::size_t g = first; g < last; ++g) {
      checker.checkSize(groups[g]);
      checker.checkRatings(groups[g]);
      checker.checkPersonality(groups[g]);
      if (groups[g].hasGrid()) checker.checkPersonValueCounts(groups[g], selfRated);
    }
  };
  if (threads > 1 && groups.size() > 1) {
    // The groups side by side; a table without problems is then checked. Where
    // problems are found, the groups are checked again in turn, so that the
    // problems are counted and listed as one pass finds them.
    std::vector<ProblemList> found(groups.size());  // a chunk has a group at least
    const std::size_t chunks = forEachGroupChunk(
        groups.size(), threads,
        [&](std::size_t chunk, std::size_t first, std::size_t last) {
          checkChunk(first, last, found[chunk]);
        });
    // The lists in found serve only as a yes or no and are then discarded. The chunks have not
    // written to problems, so the pass in turn below adds nothing twice.
    bool clean = true;
    for (std::size_t chunk = 0; chunk < chunks; ++chunk) clean = clean && found[chunk].empty();
    if (clean) return;
  }
  checkChunk(0, groups.size(), problems);
}

}  // namespace kolvan::table
