#include "input/table/TableProblem.h"

#include <utility>

namespace kolvan::table {

std::string TableProblem::describe() const {
  std::string text = source;
  if (line > 0) text += ":" + std::to_string(line);
  std::string place;
  if (dataRow > 0) place = "row " + std::to_string(dataRow);
  if (!column.empty()) place += (place.empty() ? "column '" : ", column '") + column + "'";
  if (!place.empty()) text += ": " + place;
  return text + ": " + message;
}

void ProblemList::add(TableProblem problem) {
  if (kept_.size() < kKeptProblems) kept_.push_back(std::move(problem));
  ++total_;
}

void ProblemList::append(const ProblemList& other) {
  for (const TableProblem& problem : other.kept_) add(problem);
  total_ += other.total_ - other.kept_.size();
}

namespace {

std::string firstDescription(const ProblemList& problems) {
  if (problems.kept().empty()) return "the table has problems";
  std::string text = problems.kept().front().describe();
  if (problems.total() > 1) text += " (and " + std::to_string(problems.total() - 1) + " more)";
  return text;
}

ProblemList single(TableProblem problem) {
  ProblemList list;
  list.add(std::move(problem));
  return list;
}

}  // namespace

TableProblemsError::TableProblemsError(ProblemList problems)
    : std::runtime_error(firstDescription(problems)), problems_(std::move(problems)) {}

TableProblemsError::TableProblemsError(TableProblem problem)
    : TableProblemsError(single(std::move(problem))) {}

std::string TableProblemsError::report(std::size_t shown) const {
  std::string text;
  std::size_t written = 0;
  for (const TableProblem& problem : problems_.kept()) {
    if (written == shown) break;
    text += problem.describe() + "\n";
    ++written;
  }
  const std::size_t rest = problems_.total() - written;
  if (rest > 0)
    text +=
        "... and " + std::to_string(rest) + (rest == 1 ? " more problem\n" : " more problems\n");
  return text;
}

}  // namespace kolvan::table
