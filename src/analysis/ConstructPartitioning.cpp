/*
 * Divides the variance of each construct into a stable and an unstable share, and averages the
 * pooled means of a construct's variables. Both functions print to the listing and return the same
 * figures, so the listing and the results agree. The partitioning only reads construct components
 * computed beforehand, and the shares it derives are handed on to the two variance tables.
 */
#include "analysis/ConstructPartitioning.h"

#include "report/MatrixPrinting.h"
#include "report/VarianceTables.h"

namespace kolvan {

namespace {
const Layout kHeading(
    "(/,/,3X,'VARIANCE PARTITIONING OF CONSTRUCTS',/,7X,'VARIABLE     STABLE  UNSTABLE')");
const Layout kShareLine("(5X,A10,3X,2F8.3)");
const Layout kStableTitle("(/,12X,'STABLE CONSTRUCT VARIANCE')");
const Layout kUnstableTitle("(/,12X,'UNSTABLE CONSTRUCT VARIANCE')");
const Layout kMeansTitle("(/,/,6X,'MEANS FOR THE CONSTRUCTS')");

// Estimated variances can come out negative; counting them as 0 keeps both shares between 0 and 1.
float positive(float x) { return x < 0.0f ? 0.0f : x; }
}  // namespace

ConstructPartitionResult partitionConstructs(Printer& out, const ProblemOptions& options,
                                             const SetupTables& tables,
                                             const ConstructComponents& constructs,
                                             bool selfMeasures) {
  ConstructPartitionResult result;
  VariableVector stableShare{};
  VariableVector unstableShare{};
  out.print(kHeading);
  for (int c = 1; c <= options.constructCount; ++c) {
    const float sa = positive(constructs.stable.actorVariance(c));
    const float sp = positive(constructs.stable.partnerVariance(c));
    const float sr = positive(constructs.stable.relationshipVariance(c));
    const float ua = positive(constructs.unstable.actorVariance(c));
    const float up = positive(constructs.unstable.partnerVariance(c));
    const float ur = positive(constructs.unstable.relationshipVariance(c));
    // Summed in double and rounded once to float, so the result doesn't gather a rounding error at
    // each addition.
    float total = static_cast<float>(double(sa) + double(sp) + double(sr) + double(ua) +
                                     double(up) + double(ur));
    // Reached when all six clipped values are 0; the replacement avoids 0/0, and the line then
    // shows shares 0 and 1.
    if (total == 0.0f) total = 100.0f;
    stableShare(c) = static_cast<float>((double(sa) + double(sp) + double(sr)) / double(total));
    // Taken as the complement, so the two shares add up to 1. With stable parts 0.2, 0.1 and 0.3
    // and unstable parts 0.1, 0.1 and 0.2, the total is 1.0 and the shares are 0.6 and 0.4.
    unstableShare(c) = static_cast<float>(1.0 - double(stableShare(c)));
    result.shares.push_back(
        {recordName(tables.constructNames(c)), stableShare(c), unstableShare(c)});
    out.print(kShareLine, {tables.constructNames(c), stableShare(c), unstableShare(c)});
  }
  // No significance marks at the construct level; no reliability table (group size 0).
  const SignificanceMarks marks;
  out.print(kStableTitle);
  result.stable =
      printVarianceTables(out, {constructs.stable, options.constructCount, tables.constructNames,
                                selfMeasures, marks, 0.0f, stableShare});
  out.print(kUnstableTitle);
  result.unstable =
      printVarianceTables(out, {constructs.unstable, options.constructCount, tables.constructNames,
                                selfMeasures, marks, 0.0f, unstableShare});
  return result;
}

std::vector<NamedValue> printConstructMeans(Printer& out, const ProblemOptions& options,
                                            const SetupTables& tables, const PooledSums& pooled) {
  // Starts at zero because the loops add into it. Two indicators with pooled means 4 and 6
  // contribute 2 and 3, giving 5. The division happens only for a matching variable, so a
  // construct without one keeps 0.
  VariableVector means{};
  for (int c = 1; c <= options.constructCount; ++c)
    for (int j = 1; j <= options.dyadicCount; ++j)
      if (tables.constructOf(j) == c)
        means(c) +=
            double(pooled.dyadicMeans(j)) / double(static_cast<float>(tables.indicatorCount(c)));
  out.print(kMeansTitle);
  printLabelledVector(out, means, tables.constructNames, options.constructCount);
  return namedValues(means, tables.constructNames, options.constructCount);
}

}  // namespace kolvan
