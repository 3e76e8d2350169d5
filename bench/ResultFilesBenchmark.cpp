// The JSON document and the CSV files of a record shaped like the largest
// problem's (200 groups, 20 variables, multivariate pooled report with the
// jackknife): the text the result files take, without the file system.
#include <benchmark/benchmark.h>

#include <string>

#include "analysis/ResultRecords.h"
#include "report/results/ResultsCsv.h"
#include "report/results/ResultsJson.h"

namespace kolvan {
namespace {

constexpr int kGroups = 200;
constexpr int kVariables = 20;

// Distinct values that look like estimates.
float valueOf(int a, int b, int c) { return float(a * 0.37 - b * 0.011 + c * 0.0013 - 0.5); }

// A test as the analysis decides it: t of an estimate with a standard error of 0.5, so that
// the writers have p values and intervals to write.
TestResult tested(float t, int df, TestSides sides) {
  return decideTest({t, df, sides, 0.5 * t, 0.5, ""});
}

RunResults largestRecord() {
  ProblemResults problem;
  problem.number = 1;
  problem.title = "LARGEST PROBLEM";
  problem.options.dyadicCount = kVariables;
  problem.options.groupCount = kGroups;
  problem.options.jackknife = true;
  problem.options.report = ReportChoice::MultivariateSummary;
  for (int v = 1; v <= kVariables; ++v) problem.dyadicNames.push_back("VAR" + std::to_string(v));
  for (int g = 1; g <= kGroups; ++g) {
    GroupSummary& group = problem.groups.emplace_back(GroupSummary{g, 45, {}});
    for (int v = 1; v <= kVariables; ++v)
      group.variables.push_back({problem.dyadicNames[std::size_t(v - 1)], valueOf(g, v, 1),
                                 valueOf(g, v, 2), valueOf(g, v, 3), valueOf(g, v, 4),
                                 valueOf(g, v, 5)});
  }
  ReportResults pooled;
  VarianceTableValues& variance = pooled.variance.emplace();
  variance.reliabilityGroupSize = 45.0f;
  const int df = kGroups * 44;
  for (int v = 1; v <= kVariables; ++v) {
    VarianceTableRow& row = variance.rows.emplace_back();
    row.name = problem.dyadicNames[std::size_t(v - 1)];
    row.actorVariance = valueOf(v, 1, 1);
    row.actorShare = 0.25;
    row.actorReliability.raw = 0.5f;
    row.actorPartnerCorrelation.raw = valueOf(v, 2, 2);
    row.actorVarianceTest = tested(valueOf(v, 3, 3), df, TestSides::One);
    row.partnerVarianceTest = tested(valueOf(v, 4, 3), df, TestSides::One);
    row.relationshipVarianceTest = tested(valueOf(v, 5, 3), df, TestSides::One);
    row.actorPartnerTest = tested(valueOf(v, 6, 3), df, TestSides::Two);
    row.relationshipCovarianceTest = tested(valueOf(v, 7, 3), df, TestSides::Two);
  }
  for (int kind = 1; kind <= 5; ++kind) {
    MatrixTableResult& table = pooled.matrices.emplace_back();
    table.kind = kind;
    table.rowNames = table.columnNames = problem.dyadicNames;
    table.degreesOfFreedom = df;
    for (int i = 1; i <= kVariables; ++i)
      for (int j = 1; j <= kVariables; ++j) {
        table.covariance.push_back(valueOf(kind, i, j));
        table.correlation.push_back({valueOf(i, j, kind) / 10.0f, false, ""});
        table.tests.push_back(tested(valueOf(j, i, kind), df, TestSides::Two));
      }
  }
  problem.pooled = std::move(pooled);
  RunResults run;
  run.programVersion = "1.1.0";
  run.problems.push_back(std::move(problem));
  return run;
}

void BM_ResultFilesOfTheLargestProblem(benchmark::State& state) {
  // Built once before the loop, so filling the record is not timed.
  const RunResults record = largestRecord();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string json = resultsJson(record);
    const std::vector<CsvFile> csv = resultsCsv(record);
    // Assigned rather than added, so the counter gives the size of one pass however many
    // iterations run.
    bytes = json.size();
    for (const CsvFile& file : csv) bytes += file.text.size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_ResultFilesOfTheLargestProblem)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kolvan
