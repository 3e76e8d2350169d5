#pragma once
// A problem found in a study table or in the options that describe it, with
// the place where it was found: file (or option), line, data row and column.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace kolvan::table {

struct TableProblem {
  std::string source;  // the file's name, or the option, such as "--constructs"
  long line = 0;       // line of a text file on which the row begins; 0: none
  long dataRow = 0;    // data row, 1 for the first row after the header; 0: none
  std::string column;  // the column's name; empty: none
  std::string message;

  // "data.csv:12: row 11, column 'LIKING': missing value"
  std::string describe() const;
};

// Every problem found, in the order found; the first ones are kept whole and
// the rest only counted, so that a table full of faults stays small in memory.
class ProblemList {
 public:
  static constexpr std::size_t kKeptProblems = 1000;

  void add(TableProblem problem);
  void append(const ProblemList& other);
  bool empty() const { return total_ == 0; }
  std::size_t total() const { return total_; }
  const std::vector<TableProblem>& kept() const { return kept_; }

 private:
  std::vector<TableProblem> kept_;
  std::size_t total_ = 0;
};

// Thrown when a table cannot be turned into cards; it carries every problem.
class TableProblemsError : public std::runtime_error {
 public:
  explicit TableProblemsError(ProblemList problems);
  explicit TableProblemsError(TableProblem problem);
  const ProblemList& problems() const { return problems_; }

  // The first 'shown' problems, one a line, then a line with the count of
  // the others ("... and 12 more problems").
  std::string report(std::size_t shown = 50) const;

 private:
  ProblemList problems_;
};

}  // namespace kolvan::table
