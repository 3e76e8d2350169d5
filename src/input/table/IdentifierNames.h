#pragma once
// The names the results give the groups and persons of a study. A statistical
// file (SPSS, Stata) may carry value labels on its group column and on its
// actor and partner columns (1 = "Anna"): the results then name each group
// and person by the label of its code, and keep the code beside it. A code
// without a label is named by itself. The labels of a column are used only
// when they keep the names distinct (no two groups, and no two persons of a
// group, alike); otherwise the codes name them, and a warning says why. Text
// tables have no value labels: their identifiers are the names.
#include <string>
#include <vector>

#include "input/table/DataTable.h"
#include "input/table/StudyGroups.h"
#include "input/table/StudyLayout.h"

namespace kolvan::table {

class IdentifierNames {
 public:
  IdentifierNames() = default;
  IdentifierNames(ValueLabels groups, ValueLabels persons)
      : groups_(std::move(groups)), persons_(std::move(persons)) {}

  // The name of a group's or a person's code.
  const std::string& group(const std::string& code) const { return named(groups_, code); }
  const std::string& person(const std::string& code) const { return named(persons_, code); }
  bool labelsGroups() const { return !groups_.empty(); }
  bool labelsPersons() const { return !persons_.empty(); }

 private:
  static const std::string& named(const ValueLabels& labels, const std::string& code) {
    const auto found = labels.find(code);
    return found == labels.end() ? code : found->second;
  }

  ValueLabels groups_;
  ValueLabels persons_;
};

struct IdentifierNaming {
  IdentifierNames names;
  std::vector<std::string> warnings;  // each a sentence without "warning:"
};

// The names of the groups (every group of the table, left-out ones included)
// and of their persons, from the value labels of the ratings' group, actor and
// partner columns (a person's label from the actor column, else the partner
// column).
IdentifierNaming identifierNamesOf(const DataTable& ratings, const StudyLayout& layout,
                                   const std::vector<std::string>& groupCodes,
                                   const std::vector<std::vector<std::string>>& personCodes);

}  // namespace kolvan::table
