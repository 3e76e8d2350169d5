/*
 * Collects the problems of a table and words them for the user. add merges a row's problem into an
 * earlier one of the same kind or keeps it, up to a limit; describe words one entry, report the
 * whole list, and the exception takes its what() text from the first entry. Throughout, total_
 * equals the row counts of the kept entries plus uncounted_.
 */
#include "input/table/TableProblem.h"

#include <algorithm>
#include <utility>

namespace kolvan::table {

std::string TableProblem::describe() const {
  // An entry for many rows has no single line or row to name, so the place shrinks to the column
  // and the rows are listed after the message.
  const bool manyRows = rowCount > 1;
  std::string text = source;
  if (line > 0 && !manyRows) text += ":" + std::to_string(line);
  std::string place;
  if (dataRow > 0 && !manyRows) place = "row " + std::to_string(dataRow);
  if (!column.empty()) place += (place.empty() ? "column '" : ", column '") + column + "'";
  if (!place.empty()) text += ": " + place;
  text += ": " + message;
  const auto quotedTexts = [this] {
    std::string list;
    for (std::size_t i = 0; i < texts.size(); ++i) list += (i ? ", '" : "'") + texts[i] + "'";
    return list + (moreTexts ? ", ..." : "");
  };
  if (manyRows) {
    text += " in " + std::to_string(rowCount) + " rows: rows ";
    for (std::size_t i = 0; i < firstRows.size(); ++i)
      text += (i ? ", " : "") + std::to_string(firstRows[i]);
    if (rowCount > firstRows.size()) text += ", ...";
    if (!texts.empty())
      text += (texts.size() == 1 && !moreTexts ? "; text " : "; texts ") + quotedTexts();
  } else if (!texts.empty()) {
    text += ": " + quotedTexts();
  }
  if (!advice.empty()) text += ": " + advice;
  return text;
}

void ProblemList::add(TableProblem problem) {
  total_ += problem.rowCount;
  if (problem.dataRow > 0) {
    // The zero characters keep the parts apart, so that "ab" and "c" do not make the same key as
    // "a" and "bc". Line, row and texts are left out, as they may differ between repeats.
    std::string kind = problem.source + '\0' + problem.column + '\0' + problem.message + '\0' +
                       problem.advice;
    const auto where = rowProblems_.find(kind);
    if (where != rowProblems_.end()) {
      TableProblem& first = kept_[where->second];
      first.rowCount += problem.rowCount;
      if (problem.firstRows.empty()) problem.firstRows.push_back(problem.dataRow);
      for (const long row : problem.firstRows)
        if (first.firstRows.size() < kRowsNamed) first.firstRows.push_back(row);
      for (const std::string& text : problem.texts) {
        if (std::find(first.texts.begin(), first.texts.end(), text) != first.texts.end()) continue;
        if (first.texts.size() < kTextsNamed)
          first.texts.push_back(text);
        else
          first.moreTexts = true;
      }
      first.moreTexts = first.moreTexts || problem.moreTexts;
      return;
    }
    if (kept_.size() < kKeptProblems) {
      if (problem.firstRows.empty()) problem.firstRows.push_back(problem.dataRow);
      // The index is taken before the push below puts the entry there. When the list is full no
      // key is stored, so later repeats of that kind are uncounted too.
      rowProblems_.emplace(std::move(kind), kept_.size());
    }
  }
  if (kept_.size() < kKeptProblems)
    kept_.push_back(std::move(problem));
  else
    uncounted_ += problem.rowCount;
}

void ProblemList::append(const ProblemList& other) {
  warnings_.insert(warnings_.end(), other.warnings_.begin(), other.warnings_.end());
  for (const TableProblem& problem : other.kept_) add(problem);
  // These were counted in the other list without an entry, so add cannot bring them over.
  total_ += other.uncounted_;
  uncounted_ += other.uncounted_;
}

namespace {

std::string firstDescription(const ProblemList& problems) {
  if (problems.kept().empty()) return "the table has problems";
  std::string text = problems.kept().front().describe();
  // The total counts rows: a first entry of 40 rows out of 43 gives "(and 3 more)".
  const std::size_t others = problems.total() - problems.kept().front().rowCount;
  if (others > 0) text += " (and " + std::to_string(others) + " more)";
  return text;
}

ProblemList single(TableProblem problem) {
  ProblemList list;
  list.add(std::move(problem));
  return list;
}

}  // namespace

// The base is built before the member, so the text is taken from the list before it is moved away.
TableProblemsError::TableProblemsError(ProblemList problems)
    : std::runtime_error(firstDescription(problems)), problems_(std::move(problems)) {}

TableProblemsError::TableProblemsError(TableProblem problem)
    : TableProblemsError(single(std::move(problem))) {}

std::string TableProblemsError::report(std::size_t shown) const {
  std::string text;
  for (const std::string& warning : problems_.warnings()) text += "warning: " + warning + "\n";
  std::size_t written = 0;
  for (const TableProblem& problem : problems_.kept()) {
    if (written == shown) break;
    text += problem.describe() + "\n";
    ++written;
  }
  // A kept entry counts once here, however many rows it covers: 60 kept, 50 shown and 5 uncounted
  // give 15.
  const std::size_t rest = problems_.kept().size() - written + problems_.uncounted();
  if (rest > 0)
    text +=
        "... and " + std::to_string(rest) + (rest == 1 ? " more problem\n" : " more problems\n");
  return text;
}

}  // namespace kolvan::table
