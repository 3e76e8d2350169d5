#pragma once
// The group report and the pooled report: the headings the analysis prints
// itself, in their order and under their conditions, around the tables.
#include <optional>

#include "analysis/PooledCorrelationTests.h"
#include "analysis/ProblemState.h"
#include "model/ProblemOptions.h"
#include "model/Results.h"
#include "model/SetupTables.h"
#include "report/ReportContext.h"

namespace kolvan {

// What a group leaves in the run's record: its summary always, and its report
// when its tables were written (to the listing or the construct results file).
struct GroupRecord {
  GroupSummary summary;
  std::optional<ReportResults> report;
};

// The report of the group just processed; with the construct results file
// only its matrices, written there. groupMeans: the group's dyadic means.
GroupRecord printGroupReport(const ReportContext& context, ProblemState& state, GroupResults& group,
                             const VariableVector& groupMeans);

// The per-variable values of the pooled variance tables: the diagonals of the
// pooled component means and, with self data, of the pooled self matrices.
VarianceSummary summarisePooled(const PooledSums& pooled, int count, bool selfMeasures);

// What the pooled report shows besides the pooled sums.
struct PooledTests {
  const VarianceSummary& summary;  // taken before the components were tested
  int componentDf = 0;             // 0: no test of the components
  PooledCorrelationTests& correlations;
};

// The pooled report after the last group; returns what it printed.
ReportResults printPooledReport(const ReportContext& context, ProblemState& state,
                                const PooledTests& tests);

}  // namespace kolvan
