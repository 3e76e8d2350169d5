#pragma once
// Where a table run finds what it needs: the columns of the ratings and of
// the persons file, the labels of the variables, the constructs, the
// reversed variables and the range of the values, resolved from the request
// and checked. Every problem is added to the list; a layout with problems is
// not used further.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "input/table/ConstructDefinitions.h"
#include "input/table/DataTable.h"
#include "input/table/TableProblem.h"
#include "input/table/TableRequest.h"
#include "model/Limits.h"

namespace kolvan::table {

constexpr std::size_t kMostVariables = kTableLimits.mostVariables;
constexpr std::size_t kMostPersonalityVariables = kTableLimits.mostVariables;

struct ValueRange {
  double low = 0.0;
  double high = 0.0;
  std::string text;  // as given, for messages
  bool holds(double value) const { return value >= low && value <= high; }
};

struct StudyLayout {
  std::size_t groupColumn = 0;
  std::size_t actorColumn = 0;
  std::size_t partnerColumn = 0;
  std::vector<std::size_t> variableColumns;
  std::vector<std::string> variableLabels;
  // The columns left out of the default variables: they hold no number.
  std::vector<std::string> skippedColumns;

  bool hasPersons = false;
  std::size_t personsGroupColumn = 0;
  std::size_t personsPersonColumn = 0;
  std::vector<std::size_t> personVariableColumns;
  std::vector<std::string> personVariableLabels;
  std::vector<std::string> skippedPersonColumns;

  ConstructCards constructs;
  std::vector<bool> reversed;    // per dyadic variable
  std::string reverseLimitText;  // as given, a plain number (columns 1-5 of the reverse card)
  std::optional<ValueRange> range;

  bool hasReversedVariables() const { return !reverseLimitText.empty(); }
};

StudyLayout resolveStudyLayout(const TableRequest& request, const DataTable& ratings,
                               const DataTable* persons, ProblemList& problems);

// 'LOW:HIGH' with two plain numbers, LOW not above HIGH; nothing (and a
// problem) when it is not.
std::optional<ValueRange> parseValueRange(const std::string& text, ProblemList& problems);

}  // namespace kolvan::table
