#pragma once
// The moments, components and jackknife of one group written straight from
// their description, one pair of variables at a time, on plain arrays: the
// yardstick for the fast estimation. Nothing here calls the program's code.
#include <array>
#include <vector>

namespace kolvan::reference {

using Six = std::array<float, 6>;
using SixBySix = std::array<std::array<float, 6>, 6>;  // [row][column], 0-based

// One group: n persons, V variables, 0-based (person, partner, variable).
struct PlainGroup {
  int n = 0;
  int V = 0;
  std::vector<float> scores;        // n * n * V, (actor, partner, variable)
  std::vector<float> actorMeans;    // n * V
  std::vector<float> partnerMeans;  // n * V
  std::vector<float> groupMeans;    // V
  float& score(int i, int j, int v) { return scores[std::size_t((v * n + j) * n + i)]; }
  float& actorMean(int i, int v) { return actorMeans[std::size_t(v * n + i)]; }
  float& partnerMean(int i, int v) { return partnerMeans[std::size_t(v * n + i)]; }
};

// The six components of every pair (v, w), v >= w, 0-based, [v][w].
using PairTable = std::vector<std::vector<Six>>;

// The size-derived values the estimation reads, each as a stored single.
struct SizeValues {
  float sizeLess1;            // n - 1
  float orderedPairsLess1;    // n (n - 1) - 1
  float sizeLess2;            // n - 2
  float sizeLess1TimesLess2;  // (n - 1)(n - 2)
};

PairTable plainComponents(PlainGroup& group, const SixBySix& inverse, const SizeValues& sizes,
                          bool noReciprocity);

// The jackknife sums J and t values of every pair, with the same layout; the
// partner-actor entry of a pair v > w is kept in slot 2 of [v][w] for J and t.
struct PlainJackknife {
  PairTable sums;
  PairTable t;
};
PlainJackknife plainJackknife(PlainGroup& group, const PairTable& estimates,
                              const SixBySix& reducedInverse, const SizeValues& sizes,
                              bool noReciprocity);

}  // namespace kolvan::reference
