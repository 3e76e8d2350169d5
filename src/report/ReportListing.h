#pragma once
// The group report and the pooled report in the listing (or, with the
// construct results file, the group's matrices there), printed from their
// records: the headings in their order and under their conditions, around the
// tables.
#include <vector>

#include "model/ProblemOptions.h"
#include "model/Results.h"
#include "report/ReportContext.h"

namespace kolvan {

// Where a report's self regression stands among its table kinds.
inline constexpr int kSelfRegressionStep = 0;

// The table kinds of a report in their order, as the options and the self
// measures ask for them: 1 to 4, 5 with reciprocity, 6 to 8 with personality
// variables, 9, the self regression (kSelfRegressionStep, with technical
// output), 10, 11 and, with personality variables, 12 with self measures.
std::vector<int> reportTableSteps(const ProblemOptions& options, bool selfMeasures);

// The report of a group: RESULTS FOR GROUP and the variance tables when the
// listing shows tables, the matrix tables, the construct partitioning.
void printGroupReport(const ReportContext& context, const ReportResults& report);

// The t tests of self against dyadic means: heading and one line a variable with self data.
// One group has no test: the heading says it needs two groups, the lines show the means.
void printSelfDyadicTests(Printer& out, const ProblemOptions& options, const SetupTables& tables,
                          const std::vector<SelfDyadicTestLine>& lines);

// The pooled report after the last group.
void printPooledReport(const ReportContext& context, const ReportResults& report);

}  // namespace kolvan
