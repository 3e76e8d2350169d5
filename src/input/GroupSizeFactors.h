#pragma once
// The retained size of the current group and the values derived from it.
#include "numeric/Arrays.h"

namespace kolvan {

struct GroupSizeFactors {
  float size = 0.0f;                 // n
  float sizeLess1 = 0.0f;            // n - 1
  float orderedPairs = 0.0f;         // (n - 1) n
  float orderedPairsLess1 = 0.0f;    // n (n - 1) - 1
  float sizeLess2 = 0.0f;            // (n - 1) - 1
  float sizeLess1TimesLess2 = 0.0f;  // (n - 1)(n - 2)
  Matrix6 componentInverse{};        // E(n)^-1
  float dfWeight = 0.0f;             // (N - G) / (n - 1)
  float sizeWeight = 0.0f;           // N / n
  int jackknifeDf = 0;               // n - 1 with the jackknife, else 0
  int secondDf = 0;                  // always 0
  Matrix6 jackknifeInverse{};        // E(n - 1)^-1, with the jackknife
};

}  // namespace kolvan
