// A table run's full names in the record: each name from the set it belongs to,
// the constructs keeping theirs.
#include <gtest/gtest.h>

#include "analysis/FullNames.h"

namespace kolvan {
namespace {

MatrixTableResult tableOf(MatrixLevel level, NameSet rows, NameSet columns,
                          std::vector<std::string> rowNames, std::vector<std::string> columnNames) {
  MatrixTableResult table;
  table.level = level;
  table.rowSet = rows;
  table.columnSet = columns;
  table.rowNames = std::move(rowNames);
  table.columnNames = std::move(columnNames);
  return table;
}

TEST(NameVariablesInFull, EachNameFromItsOwnSet) {
  // The dyadic and the personality variable share the label "SELF": each takes its own name.
  ProblemResults problem;
  problem.dyadicNames = {"SELF", "LIKE"};
  problem.personalityNames = {"SELF"};
  problem.constructNames = {"SELF"};
  ReportResults pooled;
  pooled.matrices.push_back(tableOf(MatrixLevel::Variables, NameSet::Personality, NameSet::Dyadic,
                                    {"SELF"}, {"SELF", "LIKE"}));
  pooled.matrices.push_back(tableOf(MatrixLevel::StableConstructs, NameSet::Personality,
                                    NameSet::Constructs, {"SELF"}, {"SELF"}));
  pooled.personalityMeans = {{"SELF", 1.0f}};
  problem.pooled = pooled;

  nameVariablesInFull(problem,
                      {{"self rating of warmth", "liking of the partner"}, {"self-esteem scale"}});
  const ReportResults& named = *problem.pooled;
  EXPECT_EQ(named.matrices[0].rowNames[0], "self-esteem scale");
  EXPECT_EQ(named.matrices[0].columnNames,
            (std::vector<std::string>{"self rating of warmth", "liking of the partner"}));
  EXPECT_EQ(named.matrices[1].rowNames[0],
            "self-esteem scale");                       // construct level, personality rows
  EXPECT_EQ(named.matrices[1].columnNames[0], "SELF");  // the construct keeps its name
  EXPECT_EQ(named.personalityMeans[0].name, "self-esteem scale");
  EXPECT_EQ(problem.dyadicNames[0], "self rating of warmth");
}

}  // namespace
}  // namespace kolvan
