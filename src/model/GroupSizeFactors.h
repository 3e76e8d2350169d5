#pragma once
// The retained size of the current group and the values derived from it.
#include "model/ProblemOptions.h"
#include "numeric/MatrixInversion.h"

namespace kolvan {

struct GroupSizeFactors {
  float size = 0.0f;                     // n
  float sizeLess1 = 0.0f;                // n - 1
  float orderedPairs = 0.0f;             // (n - 1) n
  float orderedPairsLess1 = 0.0f;        // n (n - 1) - 1
  float sizeLess2 = 0.0f;                // (n - 1) - 1
  float sizeLess1TimesLess2 = 0.0f;      // (n - 1)(n - 2)
  CoefficientMatrix componentInverse{};  // E(n)^-1
  float dfWeight = 0.0f;                 // (N - G) / (n - 1): pooled weights are (n - 1) / (N - G)
  float sizeWeight = 0.0f;               // N / n
  int jackknifeDf = 0;                   // n - 1 with the jackknife, else 0
  CoefficientMatrix jackknifeInverse{};  // E(n - 1)^-1, with the jackknife
};

// The factors of a group of n persons, each stored before the next one uses
// it. A coefficient matrix that cannot be inverted throws FatalError.
GroupSizeFactors groupSizeFactors(int n, const ProblemOptions& options);

}  // namespace kolvan
