/*
 * Splits each construct's variance into a stable and an unstable share and hands these to two
 * variance table computations, one per part. The construct means are formed separately, straight
 * from the pooled means of the dyadic variables, and need nothing from the partition.
 */
#include "analysis/ConstructPartitioning.h"

#include "report/VarianceTables.h"

namespace kolvan {

namespace {
// A variance estimate can come out negative; it counts as zero here so that it can't push a share
// below 0 or above 1.
float positive(float x) { return x < 0.0f ? 0.0f : x; }
}  // namespace

ConstructPartitionResult partitionConstructs(const ProblemOptions& options,
                                             const SetupTables& tables,
                                             const ConstructComponents& constructs,
                                             bool selfMeasures) {
  ConstructPartitionResult result;
  VariableVector stableShare{};
  VariableVector unstableShare{};
  for (int c = 1; c <= options.constructCount; ++c) {
    const float sa = positive(constructs.stable.actorVariance(c));
    const float sp = positive(constructs.stable.partnerVariance(c));
    const float sr = positive(constructs.stable.relationshipVariance(c));
    const float ua = positive(constructs.unstable.actorVariance(c));
    const float up = positive(constructs.unstable.partnerVariance(c));
    const float ur = positive(constructs.unstable.relationshipVariance(c));
    float total = static_cast<float>(double(sa) + double(sp) + double(sr) + double(ua) +
                                     double(up) + double(ur));
    // With all six variances at zero the shares would be 0/0; a total of 100 gives a stable share
    // of 0 and so an unstable share of 1.
    if (total == 0.0f) total = 100.0f;
    // Stable variances 2, 1 and 0 against unstable 1, 0 and 0 give 3/4 = 0.75 here and 0.25 below.
    stableShare(c) = static_cast<float>((double(sa) + double(sp) + double(sr)) / double(total));
    unstableShare(c) = static_cast<float>(1.0 - double(stableShare(c)));
    result.shares.push_back(
        {recordName(tables.constructNames(c)), stableShare(c), unstableShare(c)});
  }
  // No tests and no marks at the construct level; no reliability table (group size 0). Each
  // part's shares add up to the construct's share of it.
  result.stable = computeVarianceTables({constructs.stable, options.constructCount,
                                         tables.constructNames, selfMeasures, 0.0f, stableShare});
  result.unstable =
      computeVarianceTables({constructs.unstable, options.constructCount, tables.constructNames,
                             selfMeasures, 0.0f, unstableShare});
  return result;
}

std::vector<NamedValue> constructMeans(const ProblemOptions& options, const SetupTables& tables,
                                       const PooledSums& pooled) {
  // Two indicators with pooled means 4 and 6 give 4/2 + 6/2 = 5. For a construct without
  // indicators no division takes place.
  VariableVector means{};
  for (int c = 1; c <= options.constructCount; ++c)
    for (int j = 1; j <= options.dyadicCount; ++j)
      if (tables.constructOf(j) == c)
        means(c) +=
            double(pooled.dyadicMeans(j)) / double(static_cast<float>(tables.indicatorCount(c)));
  return namedValues(means, tables.constructNames, options.constructCount);
}

}  // namespace kolvan
