#pragma once
// A problem found in a study table or in the options that describe it, with
// the place where it was found: file (or option), line, data row and column.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kolvan::table {

struct TableProblem {
  std::string source;  // the file's name, or the option, such as "--constructs"
  long line = 0;       // line of a text file on which the row begins; 0: none
  long dataRow = 0;    // data row, 1 for the first row after the header; 0: none
  std::string column;  // the column's name; empty: none
  std::string message;
  std::string advice = {};  // what to do about it; empty: nothing to add
  // The same problem in further rows of the same file and column is counted
  // here: how many rows, and the first of them.
  std::size_t rowCount = 1;
  std::vector<long> firstRows = {};
  // The texts a problem of a cell quotes after its message; of many rows, the
  // first different ones, and whether there were more.
  std::vector<std::string> texts = {};
  bool moreTexts = false;

  // "data.csv:12: row 11, column 'LIKING': missing value", or for a problem
  // of many rows "data.csv: column 'LIKING': missing value in 40 rows: rows
  // 3, 9, 15, ..."; then ": " and the advice. With texts: "not a number:
  // 'x'" in one row, "not a number in 40 rows: rows 3, 9, ...; texts 'x',
  // 'y', ..." in many.
  std::string describe() const;
};

// Every problem found, in the order found; the first ones are kept whole and
// the rest only counted, so that a table full of faults stays small in memory.
// A problem of a row that repeats an earlier one in all but the row and its
// text (same file, column, message and advice) is counted with it, not kept
// apart.
class ProblemList {
 public:
  static constexpr std::size_t kKeptProblems = 1000;
  static constexpr std::size_t kRowsNamed = 10;
  static constexpr std::size_t kTextsNamed = 5;

  void add(TableProblem problem);
  void append(const ProblemList& other);
  // A warning that explains the problems (shown before them), not itself one.
  void addWarning(std::string warning) { warnings_.push_back(std::move(warning)); }
  const std::vector<std::string>& warnings() const { return warnings_; }
  bool empty() const { return total_ == 0; }
  std::size_t total() const { return total_; }
  // Problems not kept, nor counted with a kept one.
  std::size_t uncounted() const { return uncounted_; }
  const std::vector<TableProblem>& kept() const { return kept_; }

 private:
  std::vector<TableProblem> kept_;
  std::vector<std::string> warnings_;
  std::unordered_map<std::string, std::size_t> rowProblems_;  // kept_ index by kind
  std::size_t total_ = 0;
  std::size_t uncounted_ = 0;  // problems neither kept nor counted with a kept one
};

// Thrown when a table cannot be analysed; it carries every problem.
class TableProblemsError : public std::runtime_error {
 public:
  explicit TableProblemsError(ProblemList problems);
  explicit TableProblemsError(TableProblem problem);
  const ProblemList& problems() const { return problems_; }

  // The warnings ("warning: ..."), then the first 'shown' problems, one a
  // line, then a line with the count of the others ("... and 12 more problems").
  std::string report(std::size_t shown = 50) const;

 private:
  ProblemList problems_;
};

}  // namespace kolvan::table
