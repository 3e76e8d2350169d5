#pragma once
// The records of the group report and of the pooled report: every value,
// test and mark they show, computed before anything of them is printed.
#include <optional>

#include "analysis/PooledCorrelationTests.h"
#include "analysis/Pooling.h"
#include "analysis/ProblemState.h"
#include "analysis/ResultRecords.h"
#include "model/ProblemOptions.h"
#include "model/Results.h"
#include "model/SetupTables.h"
#include "model/VarianceSummary.h"

namespace kolvan {

// What a group leaves in the run's record: its summary always, and its report
// when its tables are written (to the listing or the construct results file).
struct GroupRecord {
  GroupSummary summary;
  std::optional<ReportResults> report;
};

// What the report of one group is computed from.
struct GroupReportInput {
  int groupNumber = 0;
  const GroupSizeFactors& factors;
  const GroupResults& group;
  const VariableVector& groupMeans;  // the group's dyadic means
  const ComponentTests& jackknife;   // the group's jackknife tests; df 0 without them
};

GroupRecord groupReport(const ProblemOptions& options, const SetupTables& tables,
                        const SelfDataState& self, const PooledSums& pooled,
                        const GroupReportInput& input, TestDecisions& decisions);

// The per-variable values of the pooled variance tables: the diagonals of the
// pooled component means and, with self data, of the pooled self matrices.
VarianceSummary summarisePooled(const PooledSums& pooled, int count, bool selfMeasures);

// What the pooled report shows besides the pooled sums (their symmetric
// matrices complete).
struct PooledTests {
  const VarianceSummary& summary;
  const ComponentTests& components;  // df 0: no test of the components
  const PooledCorrelationTests& correlations;
};

ReportResults pooledReport(const ProblemOptions& options, const SetupTables& tables,
                           const SelfDataState& self, const PooledSums& pooled,
                           const PooledTests& tests, TestDecisions& decisions);

}  // namespace kolvan
