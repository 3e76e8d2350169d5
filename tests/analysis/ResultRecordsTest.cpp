// The decisions of the record: each test's p value, significance and interval,
// decided once; the marks of the pooled variance tables from those tests; and a
// pooled report whose record holds its tests before anything is printed.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "../report/ReportTestSupport.h"
#include "analysis/Pooling.h"
#include "analysis/Reports.h"
#include "analysis/ResultRecords.h"
#include "model/TableKind.h"
#include "report/ReportListing.h"

namespace kolvan {
namespace {

// Student's t with 2 degrees of freedom in closed form: P(T >= t) = 1/2 - t / (2 sqrt(t^2 + 2)),
// and t(0.975; 2) = 0.95 / sqrt(0.04875).
double upperTail2(double t) { return 0.5 - t / (2.0 * std::sqrt(t * t + 2.0)); }
const double kCritical2 = 0.95 / std::sqrt(0.04875);

TEST(DecideTest, PValueSignificanceAndInterval) {
  struct Case {
    TestStatistic statistic;
    std::optional<double> p;
    bool significant;
    std::optional<double> lower;  // the interval's, where there is one
    const char* note;
  };
  const Case cases[] = {
      {{1.0f, 2, TestSides::One, 0.1, 0.1, ""},
       upperTail2(1.0),
       false,
       0.1 - 0.1 * kCritical2,
       "a variance: the upper tail; 1 is short of 2.920"},
      {{-2.5f, 2, TestSides::Two, -0.5, 0.2, ""},
       2.0 * upperTail2(2.5),
       false,
       -0.5 - 0.2 * kCritical2,
       "a covariance: both tails"},
      {{2.92f, 2, TestSides::One, {}, {}, ""},
       upperTail2(2.92),
       true,
       std::nullopt,
       "reaches the listing's 2.920; no standard error, no interval"},
      {{-4.303f, 2, TestSides::Two, {}, {}, ""},
       2.0 * upperTail2(4.303),
       true,
       std::nullopt,
       "two-tailed on |t|"},
      {{3.0f, 0, TestSides::One, 1.0, 0.5, ""},
       std::nullopt,
       false,
       std::nullopt,
       "no degrees of freedom: no p and no interval"},
  };
  for (const Case& c : cases) {
    const TestResult test = decideTest(c.statistic);
    EXPECT_FALSE(test.undefined()) << c.note;
    ASSERT_EQ(test.p.has_value(), c.p.has_value()) << c.note;
    if (c.p) {
      EXPECT_NEAR(*test.p, *c.p, 1e-7) << c.note;
    }
    EXPECT_EQ(test.significant, c.significant) << c.note;
    ASSERT_EQ(test.interval.has_value(), c.lower.has_value()) << c.note;
    if (c.lower) {
      EXPECT_NEAR(test.interval->lower, *c.lower, 1e-12) << c.note;
      EXPECT_NEAR(test.interval->upper - *c.statistic.estimate,
                  *c.statistic.estimate - test.interval->lower, 1e-12)
          << c.note;
    }
  }
}

TEST(DecideTest, AnUndefinedTestHasNoPNoIntervalAndKeepsItsReason) {
  const TestResult test = decideTest({0.0f, 5, TestSides::One, 2.0, 0.0, "no spread"});
  EXPECT_EQ(test.undefinedReason, "no spread");
  EXPECT_FALSE(test.p);
  EXPECT_FALSE(test.standardError);
  EXPECT_FALSE(test.interval);
  EXPECT_FALSE(test.significant);
  EXPECT_EQ(test.degreesOfFreedom, 5);  // what the listing prints beside the 0

  const TestResult infinite =
      decideTest({std::numeric_limits<float>::infinity(), 5, TestSides::Two, {}, {}, ""});
  EXPECT_TRUE(infinite.undefined());
  EXPECT_FALSE(infinite.p);
}

// The marks of a pooled row: '*' for a significant test, '?' after a
// covariance marked while the actor or the partner variance is not, and after
// a self correlation marked while its own variance is not.
TEST(MarkVarianceRow, MarksComeFromTheTests) {
  struct Case {
    bool actor, partner, actorPartner, reciprocity, selfActor, selfPartner;
    const char* marks;  // actor, partner, actor-partner, reciprocity, self-actor, self-partner
  };
  const Case cases[] = {
      {true, true, true, true, true, true, "* * * * * *"},
      {true, false, true, false, true, true, "* _ *? _ * *?"},
      {false, true, true, true, true, false, "_ * *? * *? _"},
      {false, false, false, true, false, false, "_ _ _ * _ _"},
  };
  const auto test = [](bool significant) {
    TestResult t;
    t.significant = significant;
    return std::optional<TestResult>(t);
  };
  for (const Case& c : cases) {
    VarianceTableRow row;
    row.actorVarianceTest = test(c.actor);
    row.partnerVarianceTest = test(c.partner);
    row.actorPartnerTest = test(c.actorPartner);
    row.relationshipCovarianceTest = test(c.reciprocity);
    row.selfActorTest = test(c.selfActor);
    row.selfPartnerTest = test(c.selfPartner);
    markVarianceRow(row);
    std::string marks;
    for (const PrintedMark& mark :
         {row.actorVarianceMark, row.partnerVarianceMark, row.actorPartnerMark,
          row.relationshipCovarianceMark, row.selfActorMark, row.selfPartnerMark})
      marks += (mark.text().empty() ? "_" : mark.text()) + " ";
    marks.pop_back();
    EXPECT_EQ(marks, c.marks);
  }
  // No tests: no marks.
  VarianceTableRow untested;
  markVarianceRow(untested);
  EXPECT_EQ(untested.actorPartnerMark.text(), "");
}

// Three groups of 4, 5 and 6 persons (weights 3, 4, 5 over 12), two variables, multivariate.
// Actor variances of variable 1: 1, 2, 3, so m = 26/12, deviations -14/12, -2/12, 10/12 and
// SE^2 = (3*196 + 4*4 + 5*100) / (12*144) / 2 = 1104 / 3456; t = m / SE = 3.8334 (df 2),
// significant one-tailed. Variable 2's are 0.5 in every group: no spread, no test.
struct ThreeGroups : ::testing::Test {
  ProblemOptions options;
  SetupTables tables;
  PooledSums pooled;

  void SetUp() override {
    options.dyadicCount = 2;
    options.groupCount = 3;
    options.groupCountReal = 3.0f;
    options.subjectTotal = 15;
    options.subjectTotalReal = 15.0f;
    options.report = ReportChoice::MultivariateSummary;
    tables.dyadicNames(1) = "FIRST     ";
    tables.dyadicNames(2) = "SECOND    ";
    pooled = startPooledSums(options);
    const float first[] = {1.0f, 2.0f, 3.0f};
    const float between[] = {0.1f, 0.3f, 0.2f};
    for (int g = 0; g < 3; ++g) {
      const int n = 4 + g;
      GroupSizeFactors factors;
      factors.size = float(n);
      factors.sizeLess1 = float(n - 1);
      factors.dfWeight = float(12.0 / (n - 1));
      factors.sizeWeight = float(15.0 / n);
      GroupComponents c;
      c.actorActor(1, 1) = first[g];
      c.actorActor(2, 2) = 0.5f;
      c.actorActor(2, 1) = between[g];
      poolComponents(c, factors, options, pooled);
    }
  }

  ReportResults report() {
    const VarianceSummary summary = summarisePooled(pooled, 2, false);
    const ComponentTests components = testPooledComponents(options, pooled);
    completeSymmetric(options, pooled);
    const PooledCorrelationTests correlations = testPooledCorrelations(options, false, pooled);
    TestDecisions decisions;
    return pooledReport(options, tables, SelfDataState{}, pooled,
                        {summary, components, correlations}, decisions);
  }
};

TEST_F(ThreeGroups, TheRecordHoldsEveryTestAndMarkBeforeAnythingIsPrinted) {
  const ReportResults pooled = report();
  ASSERT_TRUE(pooled.variance);
  const VarianceTableRow& first = pooled.variance->rows[0];
  const double standardError = std::sqrt(1104.0 / 3456.0);
  ASSERT_TRUE(first.actorVarianceTest);
  EXPECT_NEAR(*first.actorVarianceTest->standardError, standardError, 1e-6);
  EXPECT_NEAR(first.actorVarianceTest->t, (26.0 / 12.0) / standardError, 1e-5);
  EXPECT_TRUE(first.actorVarianceTest->significant);
  EXPECT_EQ(first.actorVarianceMark.text(), "*");
  EXPECT_NEAR(first.actorVarianceTest->interval->lower, 26.0 / 12.0 - kCritical2 * standardError,
              1e-5);

  const VarianceTableRow& second = pooled.variance->rows[1];
  EXPECT_EQ(second.actorVarianceTest->undefinedReason, testGapReason(TestGap::NoSpread));
  EXPECT_EQ(second.actorVarianceMark.text(), "");

  // The actor-by-actor table: variances one-tailed on the diagonal, the covariance two-tailed
  // and the same test on both sides of it.
  const MatrixTableResult& actors = pooled.matrices.front();
  ASSERT_EQ(actors.kind, TableKind::ActorActor);
  ASSERT_EQ(actors.tests.size(), 4u);
  EXPECT_EQ(actors.tests[actors.cell(1, 1)].sides, TestSides::One);
  EXPECT_EQ(actors.tests[actors.cell(1, 2)].sides, TestSides::Two);
  EXPECT_EQ(actors.tests[actors.cell(1, 2)].t, actors.tests[actors.cell(2, 1)].t);
  EXPECT_EQ(actors.tests[actors.cell(1, 1)].t, first.actorVarianceTest->t);
  EXPECT_TRUE(actors.tests[actors.cell(2, 2)].undefined());
  // Covariances 0.1, 0.3, 0.2: m = (0.3 + 1.2 + 1.0) / 12 = 2.5 / 12.
  EXPECT_NEAR(actors.covariance[actors.cell(1, 2)], 2.5 / 12.0, 1e-7);
  EXPECT_EQ(pooled.matrices.size(), 5u);  // kinds 1 to 5, at variable level
}

// The listing is printed from the record alone: a mark put into the record is the mark it shows.
TEST_F(ThreeGroups, TheListingShowsTheRecord) {
  ReportResults pooled = report();
  pooled.variance->rows[1].partnerVarianceMark = {'*', ' '};
  testing::CollectingPrinter listing;
  testing::CollectingPrinter constructResults;
  ConstructFileNumbering numbering;
  printPooledReport({listing, constructResults, numbering, options, tables}, pooled);
  // Shares 1, 0, 0 of the first variable, its actor variance marked; the second's partner
  // share carries the mark put in.
  EXPECT_TRUE(testing::hasLine(listing.lines, "   FIRST          1.000*    0.000      0.000"));
  EXPECT_TRUE(testing::hasLine(listing.lines, "   SECOND         1.000     0.000*     0.000"));
  EXPECT_TRUE(testing::hasLine(listing.lines, "          T-TEST SUMMARY RESULTS, DF =   2"));
}

}  // namespace
}  // namespace kolvan
