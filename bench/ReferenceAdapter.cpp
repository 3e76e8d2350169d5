// The program with the straightforward single-pair loops in place of the fast
// moment sums: the yardstick for whole runs (kolvan_reference), built only
// with the benchmarks.
#include "estimation/Components.h"
#include "estimation/Jackknife.h"
#include "reference/ReferencePath.h"

namespace kolvan {

Vector6 solveComponents(const Matrix6& inverse, const Vector6& S, int noReciprocity) {
  return reference::solveComponents(inverse, S, noReciprocity);
}

PairEstimates estimatePair(const RoundRobinData& data, const RunOptions& options,
                           const GroupSizeFactors& factors, int v, int w) {
  return reference::estimatePair(data, options, factors, v, w);
}

void storePair(const PairEstimates& pair, int v, int w, GroupComponents& components) {
  reference::storePair(pair, v, w, components);
}

void estimateComponents(const RoundRobinData& data, const RunOptions& options,
                        const GroupSizeFactors& factors, GroupComponents& components,
                        PooledAccumulators& pooled) {
  reference::estimateComponents(data, options, factors, components, pooled);
}

void JJ(RoundRobinData& data, const RunOptions& options, const GroupSizeFactors& factors,
        GroupComponents& components, PooledAccumulators& pooled) {
  reference::JJ(data, options, factors, components, pooled);
}

}  // namespace kolvan
