#pragma once
// The nineteen fields of the problem card told in words: the columns, the
// value as punched and what that value makes of the problem.
#include <string>
#include <vector>

#include "model/ProblemOptions.h"

namespace kolvan {

struct ProblemCardField {
  int firstColumn = 0;
  int lastColumn = 0;
  std::string name;  // "group size"
  int value = 0;
  std::string meaning;  // "every group has 5 persons, dropped persons included"
};

// The last column any field of the problem card reads.
inline constexpr int kProblemCardWidth = 27;

std::vector<ProblemCardField> problemCardFields(const ProblemCard& card);

}  // namespace kolvan
