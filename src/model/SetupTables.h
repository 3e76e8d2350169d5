#pragma once
// The tables read with the setup cards of one problem: group sizes, labels,
// the construct tables and the reversed variables.
#include <string>

#include "numeric/FixedArrays.h"

namespace kolvan {

struct SetupTables {
  std::string title;                          // 80 characters
  FixedVector<int, kMaxGroups> groupSizes{};  // from the group size card, sizes before drops
  Labels dyadicNames;
  Labels personalityNames;
  Labels constructNames;
  IntegerVector constructOf{};      // the construct of each dyadic variable
  IntegerVector indicatorNumber{};  // each dyadic variable's indicator number
  IntegerVector indicatorCount{};   // indicators of each construct
  IntegerMatrix indicatorPairs{};   // indicator pairs in the stable covariance of two constructs
  IntegerMatrix errorPairs{};       // indicator pairs with correlated errors
  float hasCorrelatedErrors = 0.0f;
  float reverseLimit = 0.0f;     // upper plus lower limit of the scale
  IntegerVector reverseFlags{};  // 1: the variable is reversed
};

}  // namespace kolvan
