#pragma once
// The report tables of a listing as the tests read them, by their headings and
// the numbers at the end of each row: per problem the group sizes, the tables
// of each group report and of the pooled report. A number keeps its text as
// printed ("0.429") and the marks after it ("*", "*?"). Matrix tables are kept
// at the level of the variables only, under "KIND/BLOCK" ("ACTOR BY
// ACTOR/CORRELATION MATRIX", "ACTOR BY ACTOR/T-TEST"), with the degrees of
// freedom of each T-TEST block.
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ListingFields.h"

namespace kolvan::testing {

struct ListedNumber {
  std::string text;  // as printed, without the marks
  std::string mark;
};

struct ListedRow {
  std::string name;
  std::vector<ListedNumber> numbers;
};

struct ListedTable {
  std::vector<ListedRow> rows;
  int degreesOfFreedom = 0;  // T-TEST blocks only

  const ListedRow* row(const std::string& name) const {
    for (const ListedRow& candidate : rows)
      if (candidate.name == name) return &candidate;
    return nullptr;
  }
};

// One report: its tables by heading.
struct ListedReport {
  std::map<std::string, ListedTable> tables;

  const ListedTable* table(const std::string& heading) const {
    const auto found = tables.find(heading);
    return found == tables.end() ? nullptr : &found->second;
  }
};

struct ListedProblem {
  int groupSize = 0;            // GROUP SIZE of the header; 0 with unequal groups
  std::map<int, int> subjects;  // NUMBER OF SUBJECTS by group, where printed
  std::map<int, ListedReport> groupReports;
  std::optional<ListedReport> pooled;
  int pooledGroups = 0;  // RESULTS FOR THE n GROUPS
};

namespace listing_reading {

inline bool startsWith(const std::string& text, const std::string& start) {
  return text.rfind(start, 0) == 0;
}

// A printed number with its marks, as one token.
inline std::optional<ListedNumber> numberToken(const std::string& token) {
  static const std::regex kNumber(R"re((-?[0-9]*\.[0-9]+)([*?]*))re");
  std::smatch match;
  if (!std::regex_match(token, match, kNumber)) return std::nullopt;
  return ListedNumber{match[1], match[2]};
}

// The row of a table: the name, then the numbers to the end of the line.
inline std::optional<ListedRow> tableRow(const std::string& line) {
  if (line.find('(') != std::string::npos) return std::nullopt;
  std::istringstream in(line);
  std::vector<std::string> tokens;
  for (std::string token; in >> token;) tokens.push_back(token);
  std::size_t first = tokens.size();
  while (first > 0 && numberToken(tokens[first - 1])) --first;
  if (first == tokens.size() || first == 0) return std::nullopt;
  ListedRow row;
  for (std::size_t index = 0; index < first; ++index)
    row.name += (index > 0 ? " " : "") + tokens[index];
  for (std::size_t index = first; index < tokens.size(); ++index)
    row.numbers.push_back(*numberToken(tokens[index]));
  return row;
}

inline bool isMatrixKind(const std::string& heading) {
  return heading == "ACTOR BY ACTOR" || heading == "PARTNER BY PARTNER" ||
         heading == "ACTOR(ROW) BY PARTNER(COLUMN)" || heading == "RELATIONSHIP-INTRAPERSONAL" ||
         heading == "RELATIONSHIP-INTERPERSONAL";
}

inline bool isVarianceTable(const std::string& heading) {
  return heading == "ABSOLUTE VARIANCE PARTITIONING" ||
         heading == "RELATIVE VARIANCE PARTITIONING" ||
         heading == "RELIABILITY OF EFFECT ESTIMATES" || heading == "RECIPROCITY CORRELATIONS" ||
         heading == "SELF CORRELATIONS" || heading == "VARIANCE PARTITIONING OF CONSTRUCTS";
}

// A heading of a table or section the tests do not read: words without digits, one blank
// between them (the column headings of a table have more, or start with VARIABLE).
inline bool isOtherHeading(const std::string& text) {
  if (startsWith(text, "T-TEST OF THE DIFFERENCE")) return true;
  return text.find_first_of("0123456789") == std::string::npos &&
         text.find("  ") == std::string::npos && text.find(' ') != std::string::npos &&
         !startsWith(text, "VARIABLE");
}

}  // namespace listing_reading

inline std::vector<ListedProblem> readListing(const std::vector<std::string>& lines) {
  using namespace listing_reading;
  std::vector<ListedProblem> problems;
  ListedReport* report = nullptr;
  ListedTable* table = nullptr;
  std::string matrixKind;  // empty: not in a matrix of the variables
  std::string prefix;      // "STABLE/" and "UNSTABLE/" for the construct variance tables
  int group = 0;
  for (const std::string& line : lines) {
    const std::string text = trimmed(line);
    if (startsWith(text, "PROGRAM KOLVAN")) {
      problems.emplace_back();
      report = nullptr;
      table = nullptr;
      continue;
    }
    if (problems.empty() || text.empty()) continue;
    ListedProblem& problem = problems.back();
    if (startsWith(text, "GROUP SIZE:")) {
      problem.groupSize = std::stoi(text.substr(11));
    } else if (startsWith(text, "GROUP BEING PROCESSED:")) {
      group = std::stoi(text.substr(22));
      report = nullptr;
      table = nullptr;
    } else if (startsWith(text, "NUMBER OF SUBJECTS")) {
      problem.subjects[group] = std::stoi(text.substr(18));
    } else if (startsWith(text, "RESULTS FOR GROUP")) {
      report = &problem.groupReports[std::stoi(text.substr(17))];
      table = nullptr;
      matrixKind.clear();
      prefix.clear();
    } else if (startsWith(text, "RESULTS FOR THE")) {
      problem.pooledGroups = std::stoi(text.substr(15));
      report = &problem.pooled.emplace();
      table = nullptr;
      matrixKind.clear();
      prefix.clear();
    } else if (startsWith(text, "END OF")) {
      report = nullptr;
      table = nullptr;
    } else if (report == nullptr) {
      continue;
    } else if (isVarianceTable(text)) {
      table = &report->tables[prefix + text];
      matrixKind.clear();
    } else if (text == "STABLE CONSTRUCT VARIANCE" || text == "UNSTABLE CONSTRUCT VARIANCE") {
      prefix = text.substr(0, text.find(' ')) + "/";
      table = nullptr;
    } else if (isMatrixKind(text)) {
      matrixKind = text;
      table = nullptr;
    } else if (text == "RESULTS POOLED ACROSS REPLICATIONS") {
      matrixKind.clear();  // the construct level follows
      table = nullptr;
    } else if (text == "COVARIANCE MATRIX" || text == "CORRELATION MATRIX" ||
               startsWith(text, "T-TEST SUMMARY RESULTS, DF =")) {
      table = nullptr;
      if (matrixKind.empty()) continue;
      const bool tests = startsWith(text, "T-TEST");
      table = &report->tables[matrixKind + "/" + (tests ? "T-TEST" : text)];
      if (tests) table->degreesOfFreedom = std::stoi(text.substr(28));
    } else if (const std::optional<ListedRow> row = tableRow(line)) {
      if (table != nullptr) table->rows.push_back(*row);
    } else if (isOtherHeading(text)) {
      // MEANS FOR ..., a matrix of other effects, the title again: its rows are not kept.
      table = nullptr;
      if (text.find(" BY ") != std::string::npos) matrixKind.clear();
    }
  }
  return problems;
}

}  // namespace kolvan::testing
