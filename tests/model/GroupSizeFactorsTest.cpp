#include <gtest/gtest.h>

#include "layout/Layout.h"
#include "model/FatalError.h"
#include "model/GroupSizeFactors.h"

namespace kolvan {
namespace {

ProblemOptions options(int subjects, int groups, bool noReciprocity, bool jackknife) {
  ProblemOptions o;
  o.subjectTotalReal = float(subjects);
  o.groupCountReal = float(groups);
  o.noReciprocity = noReciprocity;
  o.jackknife = jackknife;
  return o;
}

TEST(GroupSizeFactors, SingularMatrixStopsTheRunWithItsMessage) {
  // E(3) is singular when reciprocity is assumed.
  try {
    groupSizeFactors(3, options(6, 2, false, false));
    FAIL() << "no fatal error";
  } catch (const FatalError& error) {
    LineCollector listing;
    printFatalError(error, listing);
    EXPECT_EQ(listing.lines,
              (std::vector<std::string>{"   SERIOUS PROBLEMS IN MATRIX INVERSION,",
                                        "   PROCESSING ENDED", "", "      FATAL ERROR ENCOUNTERED",
                                        "      PROCESSING DISCONTINUED"}));
  }
  // With the jackknife the reduced group of 3 is inverted too.
  EXPECT_THROW(groupSizeFactors(4, options(8, 2, false, true)), FatalError);
}

TEST(GroupSizeFactors, SizesAndWeights) {
  // A group of 5 out of N = 12 in G = 2: W = (12 - 2) / 4, S = 12 / 5.
  const GroupSizeFactors f = groupSizeFactors(5, options(12, 2, false, true));
  EXPECT_EQ(f.size, 5.0f);
  EXPECT_EQ(f.sizeLess1, 4.0f);
  EXPECT_EQ(f.orderedPairs, 20.0f);
  EXPECT_EQ(f.orderedPairsLess1, 19.0f);
  EXPECT_EQ(f.sizeLess2, 3.0f);
  EXPECT_EQ(f.sizeLess1TimesLess2, 12.0f);
  EXPECT_EQ(f.dfWeight, 2.5f);
  EXPECT_EQ(f.sizeWeight, float(12.0 / 5.0));
  EXPECT_EQ(f.jackknifeDf, 4);
  // E(4)^-1 of the reduced group: its first entry is 9/4
  EXPECT_FLOAT_EQ(f.jackknifeInverse(1, 1), 9.0f / 4.0f);
}

TEST(GroupSizeFactors, GroupOfThreeWithoutReciprocityIsInvertible) {
  const GroupSizeFactors f = groupSizeFactors(3, options(6, 2, true, false));
  EXPECT_FLOAT_EQ(f.componentInverse(6, 6), 1.0f);  // the relationship covariance is not estimated
  EXPECT_EQ(f.jackknifeDf, 0);
}

}  // namespace
}  // namespace kolvan
