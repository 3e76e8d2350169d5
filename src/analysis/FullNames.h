#pragma once
// A table run names its variables by their columns: the listing shows their
// 10-character labels, the result record (JSON, CSV, the results page) the
// full names.
#include <string>
#include <vector>

#include "model/Results.h"

namespace kolvan {

struct VariableNames {
  std::vector<std::string> dyadic;       // one per dyadic variable, in order
  std::vector<std::string> personality;  // one per personality variable
};

// Replaces the label of every dyadic and personality variable in the record
// by its full name, wherever the record names the variable (the constructs
// keep their names).
void nameVariablesInFull(ProblemResults& problem, const VariableNames& names);

}  // namespace kolvan
