/*
 * Turns estimates and test statistics into the records that reports are built from. Tests pass
 * through TestDecisions::decide, which the component and correlation entry points feed and which
 * shares a store of critical values among them. The two attach functions for tests walk the rows
 * of a variance table, taking a row's position as its variable number; the pooled one then derives
 * the marks from the tests just attached. A group's summary is built first, then its
 * missing-ratings record is attached, and only then can its removed persons be renamed.
 */
#include "analysis/ResultRecords.h"

#include <cmath>

#include "analysis/IncompleteGroups.h"
#include "numeric/StudentT.h"

namespace kolvan {

namespace {

// Labels count from 1 and the result from 0, so the name of variable 1 is at index 0; a count of 0
// gives an empty list.
std::vector<std::string> names(const Labels& labels, int count) {
  std::vector<std::string> result;
  for (int i = 1; i <= count; ++i) result.push_back(recordName(labels(i)));
  return result;
}

// A test that was not made counts as not significant, so marking needs no separate case for it.
bool marked(const std::optional<TestResult>& test) { return test && test->significant; }

}  // namespace

TestResult TestDecisions::decide(const TestStatistic& statistic) {
  TestResult test;
  test.t = statistic.t;
  test.degreesOfFreedom = statistic.degreesOfFreedom;
  test.sides = statistic.sides;
  test.undefinedReason = statistic.undefinedReason;
  // A reason given by the caller is kept; only a test still held as defined gets this one for an
  // infinite or NaN t.
  if (!test.undefined() && !std::isfinite(statistic.t))
    test.undefinedReason = "t is not a finite number";
  // Set before the early return, so an undefined test also carries the listing rule's answer for
  // its t, while its p, standard error and interval stay empty.
  test.significant = reachesSignificance(statistic.t, statistic.degreesOfFreedom, statistic.sides);
  if (test.undefined()) return test;
  const double t = statistic.t;
  const double df = statistic.degreesOfFreedom;
  // The one-sided p uses the sign of t: t = -1 gives a p above 0.5, not a small one.
  if (df > 0.0)
    test.p = statistic.sides == TestSides::One ? upperTailPValue(t, df) : twoTailedPValue(t, df);
  test.standardError = statistic.standardError;
  if (statistic.estimate && statistic.standardError)
    test.interval = interval(*statistic.estimate, *statistic.standardError, df);
  return test;
}

TestResult TestDecisions::component(const ComponentTestValue& value, float estimate, int df,
                                    TestSides sides) {
  TestStatistic statistic{
      value.t, df, sides, double(estimate), value.standardError, testGapReason(value.gap)};
  // With a gap the standard error is dropped, so neither it nor an interval can reach the result.
  if (value.gap != TestGap::None) statistic.standardError.reset();
  return decide(statistic);
}

TestResult TestDecisions::correlation(const CorrelationTestValue& value, int df) {
  return decide(
      {value.t, df, TestSides::Two, std::nullopt, std::nullopt, correlationGapReason(value.gap)});
}

std::optional<ConfidenceInterval> TestDecisions::interval(double estimate, double standardError,
                                                          double degreesOfFreedom) {
  const std::optional<double> critical = criticalValue(degreesOfFreedom);
  if (!critical) return std::nullopt;
  // For an estimate of 2, a standard error of 0.5 and 10 degrees of freedom, t is about 2.228 and
  // the interval runs from 0.886 to 3.114.
  const ConfidenceInterval interval{estimate - *critical * standardError,
                                    estimate + *critical * standardError};
  if (!std::isfinite(interval.lower) || !std::isfinite(interval.upper)) return std::nullopt;
  return interval;
}

std::optional<double> TestDecisions::criticalValue(double degreesOfFreedom) {
  // Exact comparison of doubles works because decide passes whole-number degrees of freedom. An
  // empty quantile is stored too, so it is not computed again.
  for (const auto& [df, critical] : criticalValues_)
    if (df == degreesOfFreedom) return critical;
  const std::optional<double> critical = upperTailCriticalValue(0.025, degreesOfFreedom);
  criticalValues_.emplace_back(degreesOfFreedom, critical);
  return critical;
}

// Each call starts with an empty store of critical values; for many tests, share one TestDecisions
// instead.
TestResult decideTest(const TestStatistic& statistic) { return TestDecisions().decide(statistic); }

ProblemResults startProblemResults(const ProblemOptions& options, const SetupTables& tables) {
  ProblemResults problem;
  problem.title = recordName(tables.title);
  problem.options = options;
  problem.dyadicNames = names(tables.dyadicNames, options.dyadicCount);
  problem.personalityNames = names(tables.personalityNames, options.personalityCount);
  problem.constructNames = names(tables.constructNames, options.constructCount);
  // Without constructs the list stays empty; otherwise variable j is at index j - 1.
  if (options.constructCount > 0)
    for (int j = 1; j <= options.dyadicCount; ++j)
      problem.constructOf.push_back(tables.constructOf(j));
  return problem;
}

GroupSummary summariseGroup(int groupNumber, int size, const VarianceSummary& summary,
                            const ProblemOptions& options, const SetupTables& tables) {
  GroupSummary group{groupNumber, size, {}};
  for (int i = 1; i <= options.dyadicCount; ++i) {
    // The values are matched to the fields by position, so their order must follow the record's
    // declaration.
    group.variables.push_back({recordName(tables.dyadicNames(i)), summary.actorVariance(i),
                               summary.partnerVariance(i), summary.relationshipVariance(i),
                               summary.actorPartnerCovariance(i),
                               summary.relationshipCovariance(i)});
  }
  return group;
}

void attachMissingRatings(GroupSummary& group, const GroupMissingRatings& missing,
                          bool usedFallback) {
  // The whole record is assigned first; done later, it would overwrite the two fields set below.
  group.missingRatings = missing.record;
  group.missingRatings->usedFallback = usedFallback;
  group.missingRatings->mostAdvisedCells = mostAdvisedMissingCells(missing.persons());
}

void nameRemovedPersons(GroupSummary& group) {
  std::vector<std::string> removed;
  for (const PersonIdentifier& person : group.persons)
    if (person.dropped()) removed.push_back(person.identifier);
  // The names replace the recorded ones only when the counts agree: with 3 recorded and 2 found
  // dropped, the record stays as it was. The missing-ratings record must already be attached,
  // since it is read unchecked.
  if (removed.size() == group.missingRatings->removedPersons.size())
    group.missingRatings->removedPersons = std::move(removed);
}

namespace {

// The five component tests of row i, each of its estimate in the summary.
void attachComponentTests(VarianceTableRow& row, int i, const VarianceSummary& s,
                          const ComponentTests& tests, const ProblemOptions& options,
                          TestDecisions& decisions) {
  // Variances are tested on one side, as only a positive value speaks for them; covariances can go
  // either way and get two.
  const int df = tests.df;
  row.actorVarianceTest =
      decisions.component(tests.of(kActor, i, i), s.actorVariance(i), df, TestSides::One);
  row.partnerVarianceTest =
      decisions.component(tests.of(kPartner, i, i), s.partnerVariance(i), df, TestSides::One);
  // The listing marks no relationship variance; decided by the same rule.
  row.relationshipVarianceTest = decisions.component(tests.of(kRelationship, i, i),
                                                     s.relationshipVariance(i), df, TestSides::One);
  row.actorPartnerTest = decisions.component(tests.of(kActorPartner, i, i),
                                             s.actorPartnerCovariance(i), df, TestSides::Two);
  // Without reciprocity the test stays unset, which later yields a blank mark.
  if (!options.noReciprocity)
    row.relationshipCovarianceTest = decisions.component(
        tests.of(kDyadicReciprocity, i, i), s.relationshipCovariance(i), df, TestSides::Two);
}

}  // namespace

void attachJackknifeTests(VarianceTableValues& values, const VarianceSummary& summary,
                          const ComponentTests& tests, const ProblemOptions& options,
                          TestDecisions& decisions) {
  if (tests.df <= 0) return;
  int i = 0;
  // The index is raised before use, so the first row is variable 1; rows must stand in variable
  // order.
  for (VarianceTableRow& row : values.rows)
    attachComponentTests(row, ++i, summary, tests, options, decisions);
}

void attachPooledTests(VarianceTableValues& values, const VarianceSummary& summary,
                       const ComponentTests& components, const PooledCorrelationTests& correlations,
                       const ProblemOptions& options, TestDecisions& decisions) {
  int i = 0;
  for (VarianceTableRow& row : values.rows) {
    ++i;
    // Components and correlations have separate degrees of freedom, so either kind of test can be
    // attached without the other.
    if (components.df > 0) attachComponentTests(row, i, summary, components, options, decisions);
    if (row.selfRowListed && correlations.df > 0) {
      row.selfActorTest = decisions.correlation(correlations.of(10)(i, i), correlations.df);
      row.selfPartnerTest = decisions.correlation(correlations.of(11)(i, i), correlations.df);
    }
    // Comes last because the marks are read from the tests; a row without tests gets blanks.
    markVarianceRow(row);
  }
}

void markVarianceRow(VarianceTableRow& row) {
  const auto mark = [](bool significant, bool doubtful) {
    // The '?' needs the '*': a covariance that is not significant stays blank however doubtful its
    // variances are.
    return PrintedMark{significant ? '*' : ' ', significant && doubtful ? '?' : ' '};
  };
  const bool actor = marked(row.actorVarianceTest);
  const bool partner = marked(row.partnerVarianceTest);
  row.actorVarianceMark = mark(actor, false);
  row.partnerVarianceMark = mark(partner, false);
  // With a significant covariance, a significant actor variance and a partner variance that is
  // not, the mark is '*' followed by '?'.
  row.actorPartnerMark = mark(marked(row.actorPartnerTest), !actor || !partner);
  row.relationshipCovarianceMark = mark(marked(row.relationshipCovarianceTest), false);
  // A missing actor test counts as not significant here, so without component tests a significant
  // self correlation is marked '*?'.
  row.selfActorMark = mark(marked(row.selfActorTest), !actor);
  row.selfPartnerMark = mark(marked(row.selfPartnerTest), !partner);
}

}  // namespace kolvan
