#pragma once
// The parts of a problem's result record that the analysis fills itself: the
// problem's names and options, each group's summary, the decision of every
// test (t, p, significance, interval) and the marks of the variance tables.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/PooledCorrelationTests.h"
#include "analysis/Pooling.h"
#include "model/MissingRatingsPlan.h"
#include "model/ProblemOptions.h"
#include "model/Results.h"
#include "model/SetupTables.h"
#include "model/VarianceSummary.h"

namespace kolvan {

// A test before it is decided: the t the listing shows, and where t is an
// estimate over its standard error, both of them (for the interval).
struct TestStatistic {
  float t = 0.0f;
  int degreesOfFreedom = 0;
  TestSides sides = TestSides::Two;
  std::optional<double> estimate;
  std::optional<double> standardError;
  std::string undefinedReason;  // empty when the test is defined
};

// The one decision of every test: significant by the listing's rule (critical
// values of t to three decimals), the p value from Student's t (upper tail of
// the signed t for one side, both tails otherwise; none without degrees of
// freedom or when undefined) and the 95% interval where there is a standard
// error, all in double from the t and the standard error. It keeps t(0.975, df)
// of each df it met: a problem meets a few df many times, and the quantile is
// dear to compute.
class TestDecisions {
 public:
  TestResult decide(const TestStatistic& statistic);

  // A component's test (a group's jackknife or a pooled one) of the given estimate.
  TestResult component(const ComponentTestValue& value, float estimate, int df, TestSides sides);

  // A correlation's t test.
  TestResult correlation(const CorrelationTestValue& value, int df);

  // The 95% interval estimate -+ t(0.975, df) standardError; empty without
  // degrees of freedom or where a bound is not finite.
  std::optional<ConfidenceInterval> interval(double estimate, double standardError,
                                             double degreesOfFreedom);

 private:
  std::optional<double> criticalValue(double degreesOfFreedom);

  std::vector<std::pair<double, std::optional<double>>> criticalValues_;  // (df, t(0.975, df))
};

// One test decided on its own.
TestResult decideTest(const TestStatistic& statistic);

// The record of a problem before its first group: title, options and names.
ProblemResults startProblemResults(const ProblemOptions& options, const SetupTables& tables);

// A group's size and its five component estimates per variable.
GroupSummary summariseGroup(int groupNumber, int size, const VarianceSummary& summary,
                            const ProblemOptions& options, const SetupTables& tables);

// The record of a group estimated with missing ratings, in its summary.
void attachMissingRatings(GroupSummary& group, const GroupMissingRatings& missing,
                          bool usedFallback);

// The removed persons of a group with missing ratings named as its persons are
// (by their value labels where the table has them).
void nameRemovedPersons(GroupSummary& group);

// The jackknife tests of a group's variance tables (tests.df = n - 1);
// nothing without them. The listing marks none of them.
void attachJackknifeTests(VarianceTableValues& values, const VarianceSummary& summary,
                          const ComponentTests& tests, const ProblemOptions& options,
                          TestDecisions& decisions);

// The tests of the pooled variance tables and their marks: the components
// with the component degrees of freedom (none when it is 0), the self
// correlations with the correlation degrees of freedom.
void attachPooledTests(VarianceTableValues& values, const VarianceSummary& summary,
                       const ComponentTests& components, const PooledCorrelationTests& correlations,
                       const ProblemOptions& options, TestDecisions& decisions);

// The marks of a row of the pooled variance tables, from its tests: '*' where a
// test is significant, and '?' after a covariance (or a self correlation)
// marked while a variance it involves is not.
void markVarianceRow(VarianceTableRow& row);

}  // namespace kolvan
