/*
 * Follows the reading of the setup and data files and collects warnings about input that was
 * probably laid out wrongly. For each file, lineTaken opens a line, fieldTaken marks the columns
 * that were read, and the next lineTaken closes it through finishLine, which looks for text left
 * unread. Stored values are counted per person and variable between beginGroup and endGroup, which
 * reports the rows that were blank throughout. Warnings gather across groups until takeWarnings
 * closes the last lines and hands them over in file order.
 */
#include "driver/CheckObserver.h"

#include <algorithm>
#include <cctype>

#include "driver/CheckText.h"
#include "driver/ScoreRange.h"

namespace kolvan {

namespace {

constexpr std::size_t kKeptSetupText = 200;  // characters of a setup line kept for the echo

bool isBlankText(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

// The characters between the first and the last non-blank one hold a blank.
bool hasInnerBlank(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  const auto last = text.find_last_not_of(' ');
  // "1 2" gives true, while " 12 " gives false because its outer blanks are cut off first.
  return text.substr(first, last - first + 1).find(' ') != std::string_view::npos;
}

}  // namespace

// Drops the repeat count, so "10F8.2" becomes "F8.2". A descriptor made of digits alone, or an
// empty one, comes back unchanged.
std::string_view oneValueDescriptor(std::string_view descriptor) {
  const auto letter = descriptor.find_first_not_of("0123456789");
  return letter == std::string_view::npos ? descriptor : descriptor.substr(letter);
}

void CheckObserver::beginProblem(const SetupTables& tables) {
  // Only the address is kept, so the tables must stay alive as long as variable names may be asked
  // for.
  tables_ = &tables;
  group_ = 0;
  setupLines_.clear();
}

void CheckObserver::beginGroup() {
  ++group_;
  groupLines_ = {};
  rows_.clear();
  blankDataLines_.clear();
}

LineSpan CheckObserver::endGroup() {
  for (const auto& [key, row] : rows_) {
    // A row is reported when all its fields are blank, unless all of them lie on blank lines,
    // because finishLine warns of those lines itself. With 3 blank fields, 2 of them on blank
    // lines, the row is still reported.
    if (row.fields == 0 || row.blankFields < row.fields || row.onBlankLines == row.fields) continue;
    const auto [person, variable] = key;
    std::string what = "group " + std::to_string(group_) + ", ";
    // Variable numbers start at 1, so noteRow's key uses 0 for a person's personality fields.
    if (variable == 0)
      what += "person " + std::to_string(person) + ": all " + std::to_string(row.fields) +
              " personality fields are blank";
    else
      what += "actor " + std::to_string(person) + ", " + variableName(variable) + ": all " +
              std::to_string(row.fields) + " fields are blank";
    warnings_.push_back(
        {1, row.first.line, row.first.column,
         placeText(data_, row.first.line, row.first.column) + what + " and read as 0"});
  }
  rows_.clear();
  blankDataLines_.clear();
  return groupLines_;
}

// Drops the lines being read without judging them: finishLine returns at once for a closed line.
// Unread text already noted from earlier lines is still reported.
void CheckObserver::abandonOpenLines() {
  setupWatch_.line.open = false;
  dataWatch_.line.open = false;
}

std::vector<CheckWarning> CheckObserver::takeWarnings() {
  // Finishing a line can start or extend a run of unread text, so both lines are finished before
  // the runs are flushed, and both steps come before the warnings are moved out.
  finishLine(setup_, setupWatch_);
  finishLine(data_, dataWatch_);
  flushUnread(setup_, setupWatch_);
  flushUnread(data_, dataWatch_);
  std::vector<CheckWarning> taken = std::move(warnings_);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly for the next use.
  warnings_.clear();
  // The stable sort keeps warnings about the same place in the order they were raised. Warnings
  // about a whole line carry column 0 and so precede those about its fields.
  std::stable_sort(taken.begin(), taken.end(), [](const CheckWarning& a, const CheckWarning& b) {
    if (a.fileRank != b.fileRank) return a.fileRank < b.fileRank;
    if (a.line != b.line) return a.line < b.line;
    return a.column < b.column;
  });
  return taken;
}

std::optional<std::string> CheckObserver::setupLine(long line) const {
  for (const auto& [number, text] : setupLines_)
    if (number == line) return text;
  return std::nullopt;
}

void CheckObserver::lineTaken(const TextInput& input, std::string_view line) {
  FileWatch& watch = watchOf(input);
  // The previous line must be judged before its text and read marks are overwritten below.
  finishLine(input, watch);
  OpenLine& open = watch.line;
  open.number = input.lineNumber();
  open.text.assign(line);
  open.read.assign(line.size(), false);
  open.fields = 0;
  open.open = true;
  if (&input == &setup_) {
    // Setup lines are kept for setupLine, cut to the limit; the group's span and the blank lines
    // concern the data file alone.
    setupLines_.emplace_back(open.number, std::string(line.substr(0, kKeptSetupText)));
    return;
  }
  // 0 means that the group has no line yet.
  if (groupLines_.first == 0) groupLines_.first = open.number;
  groupLines_.last = open.number;
  if (isBlankText(line)) blankDataLines_.insert(open.number);
}

void CheckObserver::fieldTaken(const TextInput& input, const FieldSource& field,
                               std::string_view text) {
  OpenLine& open = watchOf(input).line;
  if (!open.open) return;
  ++open.fields;
  const auto size = static_cast<long>(open.read.size());
  // Columns count from 1 and the marks from 0, and both ends are cut to the line's length. On a
  // line of 10 characters, a field at column 8 with width 5 marks indexes 7 to 9, which are
  // columns 8 to 10.
  const long first = std::min<long>(field.column - 1, size);
  const long end = std::min<long>(first + field.width, size);
  for (long c = first; c < end; ++c) open.read[static_cast<std::size_t>(c)] = true;
  // A text (A, Aw) keeps its blanks as part of the value.
  const std::string_view descriptor = oneValueDescriptor(field.descriptor);
  if (descriptor.rfind('A', 0) != 0 && hasInnerBlank(text)) {
    warnings_.push_back({rankOf(input), field.line, field.column,
                         placeText(input, field.line, field.column) + "the field " + quoted(text) +
                             " (columns " +
                             columnsText(field.column, field.column + field.width - 1) + ", " +
                             std::string(descriptor) +
                             ") has blanks between its characters: are the columns right?"});
  }
}

void CheckObserver::scoreStored(const TextInput& data, const ScoreSource& score) {
  const FieldSource& field = score.field;
  // Without a given range no value is checked against one.
  if (range_ && isOutOfRange(score, *range_)) {
    warnings_.push_back({1, field.line, field.column,
                         outOfRangeWarning(data, score, *range_, variableName(score.variable))});
  }
  // A nonzero value in a diagonal position that is not analysed suggests that the records are
  // shifted or out of order.
  if (score.actor == score.partner && !score.analysed && score.value != 0.0f) {
    warnings_.push_back(
        {1, field.line, field.column,
         placeText(data, field.line, field.column) + "group " + std::to_string(score.group) +
             ", actor " + std::to_string(score.actor) + ", " + variableName(score.variable) +
             ": the actor's own position holds " + shortestText(score.value) +
             ", not 0, though there are no self measures: are the records in order?"});
  }
  if (score.analysed) noteRow(score.actor, score.variable, field);
}

void CheckObserver::personalityStored(const TextInput&, const PersonalitySource& value) {
  noteRow(value.person, 0, value.field);
}

void CheckObserver::noteRow(int actor, int variable, const FieldSource& field) {
  // The first access creates the row. Its first field is remembered because endGroup places the
  // warning there.
  RowFields& row = rows_[{actor, variable}];
  if (row.fields == 0) row.first = field;
  ++row.fields;
  if (field.blank) ++row.blankFields;
  // Relies on lineTaken having noted the blank line before its values are stored.
  if (blankDataLines_.count(field.line) > 0) ++row.onBlankLines;
}

void CheckObserver::finishLine(const TextInput& input, FileWatch& watch) {
  OpenLine& open = watch.line;
  if (!open.open) return;
  // Closing at once makes a second call harmless, so takeWarnings can finish a line without
  // reporting it twice.
  open.open = false;
  // Unread stretches of the line, without their blanks at either end.
  std::vector<std::pair<int, int>> columns;
  const std::size_t size = open.text.size();
  std::size_t c = 0;
  while (c < size) {
    if (open.read[c]) {
      ++c;
      continue;
    }
    // In "12  AB  34" with columns 1-2 and 9-10 read, c is 2 and end is 8. The stretch's first and
    // last characters are at offsets 2 and 3, which gives columns 5 to 6.
    std::size_t end = c;
    while (end < size && !open.read[end]) ++end;
    const std::string_view stretch = std::string_view(open.text).substr(c, end - c);
    const auto first = stretch.find_first_not_of(' ');
    if (first != std::string_view::npos) {
      const auto last = stretch.find_last_not_of(' ');
      columns.emplace_back(static_cast<int>(c + first + 1), static_cast<int>(c + last + 1));
    }
    c = end;
  }
  std::optional<UnreadRun>& unread = watch.unread;
  // A run joins consecutive lines with the same unread columns into one warning. A line with
  // nothing unread, other columns or a gap in the numbers ends it.
  if (columns.empty()) {
    flushUnread(input, watch);
  } else if (unread && unread->columns == columns && unread->last + 1 == open.number) {
    unread->last = open.number;
  } else {
    flushUnread(input, watch);
    // The sample reaches from the first unread column to the last, so with several stretches it
    // also holds the text between them that fields did read.
    const auto from = static_cast<std::size_t>(columns.front().first - 1);
    const auto to = static_cast<std::size_t>(columns.back().second);
    unread = UnreadRun{open.number, open.number, columns, open.text.substr(from, to - from)};
  }
  // A blank line that no field was taken from gives no warning.
  if (&input == &data_ && open.fields > 0 && isBlankText(open.text)) {
    warnings_.push_back({1, open.number, 0,
                         data_.name() + ":" + std::to_string(open.number) +
                             ": a blank line is read as data" +
                             (group_ > 0 ? " of group " + std::to_string(group_) : "") + ": its " +
                             std::to_string(open.fields) + " values read as 0"});
  }
}

void CheckObserver::flushUnread(const TextInput& input, FileWatch& watch) {
  if (!watch.unread) return;
  const UnreadRun& run = *watch.unread;
  std::string columns;
  for (const auto& [first, last] : run.columns)
    columns += (columns.empty() ? "" : ", ") + columnsText(first, last);
  const int column = run.columns.front().first;
  const bool oneColumn = run.columns.size() == 1 && run.columns.front().second == column;
  std::string text =
      placeText(input, run.first, column) + (oneColumn ? "column " : "columns ") + columns;
  if (run.first == run.last)
    text += " hold " + quoted(run.sample) + ", which no field reads";
  else
    text += " of lines " + std::to_string(run.first) + "-" + std::to_string(run.last) +
            " hold characters that no field reads, such as " + quoted(run.sample) + " on line " +
            std::to_string(run.first);
  warnings_.push_back({rankOf(input), run.first, column, std::move(text)});
  // Must come last, since run refers to the object that is destroyed here.
  watch.unread.reset();
}

std::string CheckObserver::variableName(int variable) const {
  std::string name;
  // The range is checked before the table is indexed. Without tables, outside the range or with a
  // blank name, the number stands in for the name.
  if (tables_ != nullptr && variable >= 1 && variable <= kMaxVariables)
    name = trimmed(tables_->dyadicNames(variable));
  return name.empty() ? "variable " + std::to_string(variable) : name;
}

std::string CheckObserver::placeText(const TextInput& input, long line, int column) const {
  return input.name() + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
}

}  // namespace kolvan
