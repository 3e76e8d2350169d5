#pragma once
// Planning a study by simulation: every replication of every design of the
// grid draws its groups from the assumed population (input/SimulatedGroups.h),
// estimates each group and pools the groups with the estimation and pooling
// routines of an analysis of real data, and records each component's pooled
// estimate and the outcome of each test. The replications of a design are
// shared among the threads and summarised in replication order, so that the
// results do not depend on the number of threads or on the shards a grid is
// split into.
#include <functional>
#include <limits>

#include "model/StudyPlan.h"

namespace kolvan {

// Called on the calling thread, now and then: replications done so far (all
// designs of this run) and their total.
using PlanProgress = std::function<void(long long done, long long total)>;

// The designs of the request's grid that its shard does. Throws
// std::invalid_argument when the population cannot be drawn from.
PlanResults simulatePlan(const PlanRequest& request, int threads,
                         const PlanProgress& progress = {});

// Each replication's outcome for one component and test, before the summary.
struct PlanTestOutcome {
  bool defined = false;   // the test has a statistic in this replication
  bool rejects = false;   // p < alpha
  bool covers = false;    // the 95% interval holds the true value
  // As the test's formula gives it; a standard error (and an interval) where
  // it is above 0. NaN: none.
  double squaredStandardError = std::numeric_limits<double>::quiet_NaN();
};

// The summaries of one design from its replications' outcomes: estimates[r * C + c]
// and tests[(r * C + c) * T + t] for replication r (of `replications` analysed),
// component c (of C) and test t (of T).
PlanDesignResult summariseDesign(const PlanDesign& design,
                                 const std::vector<PlanComponent>& components,
                                 const std::vector<PlanTest>& tests, int replications,
                                 const std::vector<double>& estimates,
                                 const std::vector<PlanTestOutcome>& outcomes);

}  // namespace kolvan
