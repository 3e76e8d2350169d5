/*
 * Turns the column names and options of a request into the column indexes, labels and flags of a
 * StudyLayout. resolveStudyLayout runs the steps in order: the identifier columns come first
 * because they are excluded from the variables, and the checks of labels, constructs and reversal
 * come after the variables they refer to. A step that fails adds to the shared ProblemList and the
 * work goes on, so one run can report several mistakes. The layout may then hold placeholder
 * indexes, so it can be relied on only if no problem was added.
 */
#include "input/table/StudyLayout.h"

#include <algorithm>

#include "input/table/CloseNames.h"
#include "input/table/Labels.h"
#include "input/table/NumberText.h"

namespace kolvan::table {

namespace {


// "; its columns are 'actor', 'partner', ...", the closest to the name first.
std::string existingColumns(const DataTable& table, std::string_view name) {
  // Of 15 named columns, 12 are listed, followed by "and 3 more".
  constexpr std::size_t kShown = 12;
  std::vector<std::string> names;
  for (std::size_t c = 0; c < table.columnCount(); ++c)
    if (!table.trimmedColumnName(c).empty()) names.emplace_back(table.trimmedColumnName(c));
  if (names.empty()) return "";
  // Sorted before the list is cut, so that the names most like the mistyped one are among those
  // shown.
  names = closestFirst(trimBlanks(name), std::move(names));
  std::string text = names.size() == 1 ? "; its one column is " : "; its columns are (closest first) ";
  for (std::size_t i = 0; i < names.size() && i < kShown; ++i)
    text += (i ? ", '" : "'") + printableIdentifier(names[i]) + "'";
  if (names.size() > kShown) text += " and " + std::to_string(names.size() - kShown) + " more";
  return text;
}

// Some cell of the column holds a text, and every text is a number written with
// a decimal comma.
bool textsAreDecimalCommaNumbers(const DataTable& table, std::size_t column) {
  // Without this flag a column that holds no text at all would pass as one of decimal commas.
  bool any = false;
  for (std::size_t row = 0; row < table.rowCount(); ++row) {
    const CellView cell = table.cell(row, column);
    if (!cell.isText()) continue;
    // One other text settles it: the column is then not a matter of the decimal mark.
    if (!isDecimalCommaNumber(cell.text)) return false;
    any = true;
  }
  return any;
}

// A column of numbers in which some cells hold texts: named with the texts
// and their first rows, and what to do.
void reportMixedColumn(const DataTable& table, std::size_t column, const std::string& option,
                       ProblemList& problems) {
  constexpr std::size_t kTextsShown = 5;
  constexpr std::size_t kRowsShown = 3;
  // One distinct text of the column: rows keeps the first few places, count goes on over all of
  // them.
  struct TextRows {
    std::string text;
    std::vector<long> rows;
    std::size_t count = 0;
  };
  std::vector<TextRows> texts;
  std::size_t textCells = 0;
  bool moreTexts = false;
  for (std::size_t row = 0; row < table.rowCount(); ++row) {
    const CellView cell = table.cell(row, column);
    if (!cell.isText()) continue;
    // Counted before the limit on distinct texts applies, so the total also covers cells whose
    // text is not listed.
    ++textCells;
    auto where = std::find_if(texts.begin(), texts.end(),
                              [&cell](const TextRows& t) { return t.text == cell.text; });
    if (where == texts.end()) {
      // A sixth distinct text only sets the flag. The loop goes on, because the five texts already
      // kept may occur again and their counts must be complete.
      if (texts.size() == kTextsShown) {
        moreTexts = true;
        continue;
      }
      texts.push_back({std::string(cell.text), {}, 0});
      where = texts.end() - 1;
    }
    // The data row of the source is kept, not the index in the table, since the user looks it up
    // in the file.
    if (where->rows.size() < kRowsShown) where->rows.push_back(table.origin(row).dataRow);
    ++where->count;
  }
  std::string shown;
  std::string codes;
  for (const TextRows& text : texts) {
    shown += (shown.empty() ? "'" : "; '") + printableIdentifier(text.text) + "' in row" +
             (text.count > 1 ? "s " : " ");
    for (std::size_t i = 0; i < text.rows.size(); ++i)
      shown += (i ? ", " : "") + std::to_string(text.rows[i]);
    // A text found in 7 rows shows its first three and then "... (7 rows)".
    if (text.count > text.rows.size()) shown += ", ... (" + std::to_string(text.count) + " rows)";
    // Joined by commas in the form the advice on --na below prints; texts beyond the listed ones
    // are not in it.
    codes += (codes.empty() ? "" : ",") + printableIdentifier(text.text);
  }
  const std::string what = "numbers, but " + std::to_string(textCells) +
                           (textCells == 1 ? " cell holds" : " cells hold") + " a text: " + shown +
                           (moreTexts ? "; and other texts" : "");
  // Texts such as 3,5 are values, so the advice to declare them missing would lose data; the
  // decimal mark is named instead.
  if (textsAreDecimalCommaNumbers(table, column)) {
    problems.add({table.sourceName(), 0, 0, table.columnName(column),
                  what + ". The decimal mark seems to be a comma: give --decimal ','"});
    return;
  }
  problems.add({table.sourceName(), 0, 0, table.columnName(column),
                what + ". If they mean a missing value, declare them with --na '" + codes +
                    "'; or choose the variables with " + option});
}

// A column without any number whose texts are all numbers with a decimal comma: not skipped
// in silence, the run stops and says how to read them.
void reportDecimalCommaColumn(const DataTable& table, std::size_t column, const std::string& option,
                              ProblemList& problems) {
  std::string first;
  long firstRow = 0;
  std::size_t cells = 0;
  for (std::size_t row = 0; row < table.rowCount(); ++row) {
    const CellView cell = table.cell(row, column);
    if (!cell.isText()) continue;
    // The first text cell gives the example in the message, and the same counter goes on over the
    // later ones. The caller has found at least one text, so the example is set.
    if (cells++ == 0) {
      first = printableIdentifier(cell.text);
      firstRow = table.origin(row).dataRow;
    }
  }
  problems.add({table.sourceName(), 0, 0, table.columnName(column),
                "numbers with a decimal comma in " + std::to_string(cells) +
                    (cells == 1 ? " cell" : " cells") + " ('" + first + "' in row " +
                    std::to_string(firstRow) + "), and no other number",
                "give --decimal ',' to read them, or choose the variables with " + option});
}

// Gives the index of the one column with this name. An empty result means that a problem was
// already added under the given option, so callers need not report it again.
std::optional<std::size_t> resolveColumn(const DataTable& table, const std::string& name,
                                         const std::string& option, ProblemList& problems) {
  if (trimBlanks(name).empty()) {
    problems.add({option, 0, 0, "", "no column given"});
    return std::nullopt;
  }
  const std::vector<std::size_t> found = table.findColumns(name);
  if (found.empty()) {
    problems.add({option, 0, 0, std::string(trimBlanks(name)),
                  "no such column in " + table.sourceName() + existingColumns(table, name)});
    return std::nullopt;
  }
  // Two columns of one name are refused, as taking either would be a guess.
  if (found.size() > 1) {
    problems.add(
        {option, 0, 0, std::string(trimBlanks(name)),
         std::to_string(found.size()) + " columns of " + table.sourceName() + " have this name"});
    return std::nullopt;
  }
  return found.front();
}

// The columns of the listed names, or by default every column that holds
// numbers, but the excluded ones and those without a name. A default column
// that holds numbers and texts stops the run; one without any number is
// skipped (its name added to 'skipped').
std::vector<std::size_t> resolveValueColumns(const DataTable& table,
                                             const std::vector<std::string>& names,
                                             const std::vector<std::size_t>& excluded,
                                             const std::string& option, ProblemList& problems,
                                             std::vector<std::string>& skipped) {
  std::vector<std::size_t> columns;
  const auto isExcluded = [&](std::size_t c) {
    return std::find(excluded.begin(), excluded.end(), c) != excluded.end();
  };
  // Without names the choice rests on what the columns hold. With names, the list below is taken
  // in the user's order and the contents of the columns are not looked at here.
  if (names.empty()) {
    for (std::size_t c = 0; c < table.columnCount(); ++c) {
      if (isExcluded(c) || table.trimmedColumnName(c).empty()) continue;
      if (!table.columnHoldsNumbers(c)) {
        // Such a column looks like one of plain texts but probably holds data, so it becomes a
        // problem instead of a skipped name. It is not added to the result.
        if (textsAreDecimalCommaNumbers(table, c))
          reportDecimalCommaColumn(table, c, option, problems);
        else
          skipped.push_back(table.columnName(c));
        continue;
      }
      // The mixed column is reported and still added: it counts as a variable, so a label chosen
      // for it does not cause a second, misleading problem.
      if (table.columnHoldsText(c)) reportMixedColumn(table, c, option, problems);
      columns.push_back(c);
    }
    return columns;
  }
  for (const std::string& name : names) {
    const std::optional<std::size_t> column = resolveColumn(table, name, option, problems);
    if (!column) continue;
    // A group, actor, partner or person column may hold numbers, but they are identifiers and not
    // values to analyse.
    if (isExcluded(*column)) {
      problems.add({option, 0, 0, std::string(trimBlanks(name)),
                    "the column identifies groups or persons; it cannot be a variable"});
      continue;
    }
    // Indexes are compared, not names, so two spellings that lead to the same column are caught as
    // well.
    if (std::find(columns.begin(), columns.end(), *column) != columns.end()) {
      problems.add({option, 0, 0, std::string(trimBlanks(name)), "the column is named twice"});
      continue;
    }
    columns.push_back(*column);
  }
  return columns;
}

// Keeps the order of the columns: name i belongs to column i, as the labels made from the names
// rely on.
std::vector<std::string> namesOf(const DataTable& table, const std::vector<std::size_t>& columns) {
  std::vector<std::string> names;
  for (const std::size_t c : columns) names.push_back(table.columnName(c));
  return names;
}

// Fills the persons part of the layout. The group column must have the same name in the persons
// file as in the ratings; there is no option of its own for it.
void resolvePersons(const TableRequest& request, const DataTable& persons, StudyLayout& layout,
                    ProblemList& problems) {
  const std::optional<std::size_t> group =
      resolveColumn(persons, request.groupColumn, "--persons", problems);
  // A person column named by the user comes first, then the actor column's name if the persons
  // file has it, then the partner column's. With none of these the name stays empty and the user
  // is asked for it.
  std::string personName = request.personColumn;
  if (personName.empty()) {
    if (!persons.findColumns(request.actorColumn).empty())
      personName = request.actorColumn;
    else if (!persons.findColumns(request.partnerColumn).empty())
      personName = request.partnerColumn;
  }
  std::optional<std::size_t> person;
  if (personName.empty())
    problems.add({"--person-column", 0, 0, "",
                  "the persons file " + persons.sourceName() + " has no column '" +
                      request.actorColumn + "' or '" + request.partnerColumn +
                      "': name its person column"});
  else
    person =
        resolveColumn(persons, personName,
                      request.personColumn.empty() ? "--persons" : "--person-column", problems);
  // Both must have been found: two missing columns would otherwise compare as equal.
  if (group && person && *group == *person)
    problems.add(
        {"--persons", 0, 0, personName, "the same column cannot identify both groups and persons"});
  // Holds just the columns that were found, since a placeholder 0 would exclude the first column
  // of the file.
  std::vector<std::size_t> excluded;
  if (group) excluded.push_back(*group);
  if (person) excluded.push_back(*person);
  layout.personVariableColumns = resolveValueColumns(
      persons, request.personVariables, excluded, "--person-vars", problems,
      layout.skippedPersonColumns);
  const std::size_t count = layout.personVariableColumns.size();
  // Reported only for the default choice. When the user gave names and none could be used, each
  // has its own problem already.
  if (count == 0 && request.personVariables.empty())
    problems.add({persons.sourceName(), 0, 0, "",
                  "no personality variable: no column but the group and person columns holds "
                  "numbers (name them with --person-vars)"});
  if (count > kMostPersonalityVariables)
    problems.add({persons.sourceName(), 0, 0, "",
                  std::to_string(count) + " personality variables; at most " +
                      std::to_string(kMostPersonalityVariables) +
                      " are analysed (choose them with --person-vars)"});
  const std::vector<std::string> names = namesOf(persons, layout.personVariableColumns);
  layout.personVariableLabels = variableLabels(names, request.chosenLabels, persons.sourceName(),
                                               "personality variable", problems);
  // Index 0 stands in for a column that was not found; a problem was added in that case, so it
  // must not be read as the first column.
  layout.personsGroupColumn = group.value_or(0);
  layout.personsPersonColumn = person.value_or(0);
}

// Every label chosen names a variable of the run.
void checkChosenLabels(const TableRequest& request, const DataTable& ratings,
                       const DataTable* persons, const StudyLayout& layout,
                       ProblemList& problems) {
  // A label may be meant for a variable of either table, so the names of both are put together
  // before the search.
  std::vector<std::string> names = namesOf(ratings, layout.variableColumns);
  if (persons) {
    const std::vector<std::string> more = namesOf(*persons, layout.personVariableColumns);
    names.insert(names.end(), more.begin(), more.end());
  }
  for (const ChosenLabel& choice : request.chosenLabels) {
    bool found = false;
    // Blanks around the names are ignored on both sides.
    for (const std::string& name : names) found = found || trimBlanks(name) == trimBlanks(choice.column);
    if (!found)
      problems.add({"--labels", 0, 0, choice.column,
                    "'" + choice.column + "' is not a variable of the run"});
  }
}

// Sets a flag for each dyadic variable to reverse and keeps the checked limit. It needs
// variableColumns to be complete, because the flags are parallel to it.
void resolveReversal(const TableRequest& request, const DataTable& ratings, StudyLayout& layout,
                     ProblemList& problems) {
  // Sized even when nothing is reversed, so that reversed[v] is valid for each variable.
  layout.reversed.assign(layout.variableColumns.size(), false);
  if (request.reversedVariables.empty()) {
    // A limit alone would have no effect, so it is reported and not silently ignored.
    if (!request.reverseLimit.empty())
      problems.add({"--reverse-limit", 0, 0, "", "given without --reverse"});
    return;
  }
  for (const std::string& name : request.reversedVariables) {
    std::size_t v = 0;
    // Stops at the first variable of that name; v equal to the number of variables means that
    // there is none.
    while (v < layout.variableColumns.size() &&
           ratings.trimmedColumnName(layout.variableColumns[v]) != trimBlanks(name))
      ++v;
    if (v == layout.variableColumns.size())
      problems.add(
          {"--reverse", 0, 0, std::string(trimBlanks(name)), "not one of the dyadic variables"});
    else
      layout.reversed[v] = true;
  }
  // The tests build on each other: a blank limit is reported as missing, then a text that is not a
  // number, and only a proper number is tested for its size.
  const std::string_view limit = trimBlanks(request.reverseLimit);
  if (limit.empty()) {
    problems.add({"--reverse-limit", 0, 0, "",
                  "--reverse needs the sum of the scale's upper and lower limits (10 for a 1-9 "
                  "scale)"});
  } else if (!isPlainNumber(limit)) {
    problems.add({"--reverse-limit", 0, 0, "", "'" + std::string(limit) + "' is not a number"});
  } else if (!readsAsSinglePrecision(limit)) {
    problems.add({"--reverse-limit", 0, 0, "", "'" + std::string(limit) + "' is too large"});
  } else {
    // Kept as the text the user gave, without the blanks around it, and not as a converted number.
    layout.reverseLimitText = std::string(limit);
  }
}

// Tests options against each other, without looking at a table. The tests are independent, so
// several can report in one run.
void checkOutputOptions(const TableRequest& request, ProblemList& problems) {
  if (request.writesConstructResults() && !request.hasConstructs())
    problems.add({"--construct-results", 0, 0, "",
                  "the construct results file needs constructs (--constructs)"});
  if (request.writesConstructResults() && (request.multivariate || request.groupReports))
    problems.add({"--construct-results", 0, 0, "",
                  "the construct results are written instead of the tables: leave out "
                  "--multivariate and --group-reports"});
  // With an effects file the listing may print no effects or the marginal means; any other choice
  // conflicts with it.
  if (request.writesEffects() && request.effectPrinting != EffectPrinting::none &&
      request.effectPrinting != EffectPrinting::marginalMeans)
    problems.add({"--effects", 0, 0, "",
                  "the effect estimates go to the effects file; the listing shows the marginal "
                  "means only"});
  if (holdsControlCharacter(request.title))
    problems.add({"--title", 0, 0, "", "the title holds a control character"});
}

}  // namespace

// Reads LOW:HIGH, so "-3:3" gives -3 and 3. Equal limits are accepted. An empty result means that
// a problem was added.
std::optional<ValueRange> parseValueRange(const std::string& text, ProblemList& problems) {
  const std::size_t colon = text.find(':', 1);  // a sign may come first
  const std::string_view low =
      trimBlanks(std::string_view(text).substr(0, colon == std::string::npos ? 0 : colon));
  // All after the first colon belongs to HIGH: "1:2:3" leaves "2:3", which is no number and is
  // refused.
  const std::string_view high = colon == std::string::npos
                                    ? std::string_view()
                                    : trimBlanks(std::string_view(text).substr(colon + 1));
  if (colon == std::string::npos || !isPlainNumber(low) || !isPlainNumber(high)) {
    problems.add({"--range", 0, 0, "", "'" + text + "' is not LOW:HIGH with two numbers"});
    return std::nullopt;
  }
  // The values are converted only after both texts passed the test; the text itself is kept with
  // them.
  ValueRange range{plainNumberValue(low), plainNumberValue(high), text};
  if (range.low > range.high) {
    problems.add({"--range", 0, 0, "", "'" + text + "': LOW is above HIGH"});
    return std::nullopt;
  }
  return range;
}

// The request's ratings part is resolved first, then the persons file if there is one, then what
// refers to the variables of both.
StudyLayout resolveStudyLayout(const TableRequest& request, const DataTable& ratings,
                               const DataTable* persons, ProblemList& problems) {
  StudyLayout layout;
  const auto group = resolveColumn(ratings, request.groupColumn, "--group", problems);
  const auto actor = resolveColumn(ratings, request.actorColumn, "--actor", problems);
  const auto partner = resolveColumn(ratings, request.partnerColumn, "--partner", problems);
  // An empty optional equals another empty one, so the test that the column was found keeps two
  // unknown names from being reported as the same column.
  if (actor && (actor == group || actor == partner))
    problems.add(
        {"--actor", 0, 0, request.actorColumn, "the column is also given as --group or --partner"});
  if (partner && partner == group)
    problems.add({"--partner", 0, 0, request.partnerColumn, "the column is also given as --group"});
  // Only columns that were found are excluded from the variables; the placeholders set below are
  // not among them.
  std::vector<std::size_t> identifiers;
  for (const auto& column : {group, actor, partner})
    if (column) identifiers.push_back(*column);
  // As for the persons file, 0 is a placeholder after a reported problem.
  layout.groupColumn = group.value_or(0);
  layout.actorColumn = actor.value_or(0);
  layout.partnerColumn = partner.value_or(0);

  // Noted here, after the identifier columns, so that a problem with one of those does not hide
  // the message about missing variables.
  const std::size_t problemsBefore = problems.total();
  layout.variableColumns = resolveValueColumns(ratings, request.variables, identifiers, "--vars",
                                               problems, layout.skippedColumns);
  const std::size_t count = layout.variableColumns.size();
  // A column the selection stopped at (numbers with a decimal comma) is reason enough.
  if (count == 0 && request.variables.empty() && problems.total() == problemsBefore)
    problems.add({ratings.sourceName(), 0, 0, "",
                  "no dyadic variable: no column but the group, actor and partner columns holds "
                  "numbers (name them with --vars)"});
  // Too many variables are reported, but the list is not cut, so the later checks still see each
  // name.
  if (count > kMostVariables)
    problems.add({ratings.sourceName(), 0, 0, "",
                  std::to_string(count) + " dyadic variables; at most " +
                      std::to_string(kMostVariables) + " are analysed (choose them with --vars)"});
  const std::vector<std::string> names = namesOf(ratings, layout.variableColumns);
  layout.variableLabels = variableLabels(names, request.chosenLabels, ratings.sourceName(),
                                         "dyadic variable", problems);

  // Without a persons file this part of the layout keeps its initial values.
  if (persons) {
    layout.hasPersons = true;
    resolvePersons(request, *persons, layout, problems);
  }
  // Must follow resolvePersons: before it, a label for a personality variable would be reported as
  // unknown.
  checkChosenLabels(request, ratings, persons, layout, problems);
  if (request.hasConstructs()) {
    std::vector<std::string> trimmedNames;
    // In the order of variableColumns, so a position in these names is also the position of the
    // variable.
    for (const std::size_t c : layout.variableColumns)
      trimmedNames.emplace_back(ratings.trimmedColumnName(c));
    layout.constructs =
        layOutConstructs(parseConstructs(request.constructs, problems), trimmedNames, problems);
  }
  resolveReversal(request, ratings, layout, problems);
  // The range is optional: an empty option is no mistake and leaves the layout's range as it was.
  if (!request.valueRange.empty()) layout.range = parseValueRange(request.valueRange, problems);
  checkOutputOptions(request, problems);
  return layout;
}

}  // namespace kolvan::table
