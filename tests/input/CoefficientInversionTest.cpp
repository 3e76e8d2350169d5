/*
 * Drives invertCoefficients for a group of three, the size at which the reciprocity setting
 * decides whether the matrix can be inverted. With reciprocity assumed the call must throw
 * FatalStop and leave its message in the listing file; without it the call must return normally.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "../RunHarness.h"
#include "input/GroupHeader.h"

namespace kolvan {
namespace {

TEST(CoefficientInversion, SingularMatrixStopsTheRunWithItsMessage) {
  const auto dir = testing::freshFolder();
  std::ostringstream console, errors;
  StreamPrinter consolePrinter(console);
  kolvan::Run run(consolePrinter, errors);
  ASSERT_TRUE(run.listing.open((dir / "listing.txt").string()));
  Matrix6 inverse{};
  inverse(1, 1) = 42.0f;
  // E(2) is singular, and so is E(3) when reciprocity is assumed
  EXPECT_THROW(invertCoefficients(run, 3.0f, inverse, 0), FatalStop);
  // Closed before the file is read back, so that no line is still waiting in a buffer when the
  // text is compared.
  run.listing.close();
  EXPECT_EQ(testing::splitLines(testing::readWholeFile(dir / "listing.txt")),
            (std::vector<std::string>{"   SERIOUS PROBLEMS IN MATRIX INVERSION,",
                                      "   PROCESSING ENDED", "", "      FATAL ERROR ENCOUNTERED",
                                      "      PROCESSING DISCONTINUED"}));
}

TEST(CoefficientInversion, GroupOfThreeWithoutReciprocityIsInvertible) {
  std::ostringstream console, errors;
  StreamPrinter consolePrinter(console);
  kolvan::Run run(consolePrinter, errors);
  Matrix6 inverse{};
  // The last argument 1 turns reciprocity off, where the test above passes 0.
  EXPECT_NO_THROW(invertCoefficients(run, 3.0f, inverse, 1));
  EXPECT_FLOAT_EQ(inverse(6, 6), 1.0f);  // the relationship covariance is not estimated
}

}  // namespace
}  // namespace kolvan
