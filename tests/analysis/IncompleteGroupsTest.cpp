// The listing's rule of thumb for groups with missing ratings.
#include <gtest/gtest.h>

#include <utility>

#include "analysis/IncompleteGroups.h"

namespace kolvan {
namespace {

// The rule of thumb of the field: 1, 2, 4, 6, 8 cells for 4..8 persons, 20
// percent of the n(n - 1) cells from 10 on; 9 persons take 20 percent too
// (14.4 of 72 cells: 14 are allowed).
TEST(IncompleteGroups, RuleOfThumbByGroupSize) {
  const std::pair<int, int> rule[] = {{4, 1},  {5, 2},   {6, 4},   {7, 6},   {8, 8},
                                      {9, 14}, {10, 18}, {11, 22}, {20, 76}, {45, 396}};
  for (const auto& [persons, cells] : rule)
    EXPECT_EQ(mostAdvisedMissingCells(persons), cells) << persons << " persons";
}

}  // namespace
}  // namespace kolvan
