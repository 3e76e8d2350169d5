#pragma once
// The parts of a problem's result record that the analysis fills itself: the
// problem's names and options, each group's summary, and the tests of the
// values of the variance tables.
#include "analysis/PooledCorrelationTests.h"
#include "model/GroupComponents.h"
#include "model/MissingRatingsPlan.h"
#include "model/PooledSums.h"
#include "model/ProblemOptions.h"
#include "model/Results.h"
#include "model/SetupTables.h"
#include "model/VarianceSummary.h"

namespace kolvan {

// The record of a problem before its first group: title, options and names.
ProblemResults startProblemResults(const ProblemOptions& options, const SetupTables& tables);

// A group's size and its five component estimates per variable.
GroupSummary summariseGroup(int groupNumber, int size, const VarianceSummary& summary,
                            const ProblemOptions& options, const SetupTables& tables);

// The record of a group estimated with missing ratings, in its summary.
void attachMissingRatings(GroupSummary& group, const GroupMissingRatings& missing,
                          bool usedFallback);

// The jackknife tests of a group's variance tables (df = n - 1); nothing
// without the jackknife. The listing marks none of them.
void attachJackknifeTests(VarianceTableValues& values, const GroupComponents& components,
                          int jackknifeDf, const ProblemOptions& options);

// The tests of the pooled variance tables: the components with the component
// degrees of freedom (none when it is 0), the self correlations with the
// correlation degrees of freedom. Where the listing marks a value, the test is
// significant exactly when the value carries its mark.
void attachPooledTests(VarianceTableValues& values, const PooledSums& pooled, int componentDf,
                       const PooledCorrelationTests& correlations, const ProblemOptions& options);

}  // namespace kolvan
