#pragma once
// Constructs given as one text: 'NAME=var,var;NAME=var,var'. NAME, blanks
// around it ignored, becomes the construct's right-justified label (see
// Labels.h); each variable is a dyadic
// variable's column name, blanks around it ignored, optionally followed by
// ':k', its indicator number. Indicators of different constructs with the
// same number have correlated errors. Either every variable carries a number
// or none does; without numbers every variable gets its own (its place among
// the dyadic variables), so that no errors are correlated.
#include <string>
#include <string_view>
#include <vector>

#include "input/table/TableProblem.h"

namespace kolvan::table {

struct ConstructIndicator {
  std::string variable;
  int indicatorNumber = 0;  // 0: not given
};

struct ConstructDefinition {
  std::string name;
  std::vector<ConstructIndicator> indicators;
};

// The cards of the constructs: per dyadic variable its construct (1-based)
// and its indicator number, and the constructs' names.
struct ConstructCards {
  std::vector<std::string> names;
  std::vector<int> constructOf;
  std::vector<int> indicatorNumber;
  bool empty() const { return names.empty(); }
};

std::vector<ConstructDefinition> parseConstructs(std::string_view text, ProblemList& problems);

// Lays the constructs out over the dyadic variables (their names, trimmed)
// and checks them as the construct cards are checked: every variable in
// exactly one construct, indicator numbers 1..number of variables and
// different within a construct, and constructs that share numbers with the
// same number of indicators, each matching exactly one of the other's.
ConstructCards layOutConstructs(const std::vector<ConstructDefinition>& constructs,
                                const std::vector<std::string>& variableNames,
                                ProblemList& problems);

}  // namespace kolvan::table
