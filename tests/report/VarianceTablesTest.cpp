/*
 * Checks the variance report tables both as printed lines and as the record of values behind them.
 * A test lists the components of one to three variables, turns them into a VarianceSummary and
 * passes it to computeVarianceTables with the variable count, labels, self flag, reliability group
 * size and totals for the relative shares. The rows that come back are printed to a collecting
 * printer or read directly. Marks set on the rows between computing and printing appear in the
 * listing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ReportTestSupport.h"
#include "report/VarianceTables.h"

namespace kolvan {
namespace {

using testing::CollectingPrinter;
using testing::hasLine;
using testing::makeLabels;

const Labels kNames = makeLabels({"VARIABLE01", "VARIABLE02", "VARIABLE03"});

// Rows are filled by position, so these fields must keep the order of the numbers in each braced
// row: three variances, two covariances, then the self variance with its two covariances.
struct Components {
  float actor, partner, relationship, actorPartner, relationshipCov, self, selfActor, selfPartner;
};

// Variables are numbered from 1 in the order of the rows, hence the increment before the first
// use. The number of rows has to match the variable count the test passes on.
VarianceSummary summaryOf(std::initializer_list<Components> rows) {
  VarianceSummary s;
  int i = 0;
  for (const Components& c : rows) {
    ++i;
    s.actorVariance(i) = c.actor;
    s.partnerVariance(i) = c.partner;
    s.relationshipVariance(i) = c.relationship;
    s.actorPartnerCovariance(i) = c.actorPartner;
    s.relationshipCovariance(i) = c.relationshipCov;
    s.selfVariance(i) = c.self;
    s.selfActorCovariance(i) = c.selfActor;
    s.selfPartnerCovariance(i) = c.selfPartner;
  }
  return s;
}

// The values computed and printed, as a report does it.
VarianceTableValues printed(CollectingPrinter& out, const VarianceTables& tables) {
  // One record serves both the listing and the return value. AllFiveTables makes the two calls
  // itself because it sets marks in between.
  VarianceTableValues values = computeVarianceTables(tables);
  printVarianceTables(out, values, tables.names);
  return values;
}

// With a total of 1 the relative shares are plain proportions, such as 0.6 / 2.1 = 0.286.
VariableVector ones() {
  VariableVector v;
  v.fill(1.0f);
  return v;
}

// Variable 1 ordinary, variable 2 all negative and without self data,
// variable 3 with covariances beyond the variances and doubtful marks.
// Every value below is worked out by hand from the components.
TEST(VarianceTables, AllFiveTables) {
  const VarianceSummary s = summaryOf({
      {0.6f, 0.3f, 1.2f, 0.2f, 0.4f, 0.8f, 0.3f, -0.1f},
      {-0.2f, -0.1f, -0.3f, 0.05f, 0.1f, 0.0f, 0.0f, 0.0f},
      {0.01f, 0.01f, 0.5f, 0.02f, -0.7f, 0.04f, 0.5f, -0.5f},
  });
  VariableVector totals = ones();
  CollectingPrinter out;
  VarianceTableValues values = computeVarianceTables({s, 3, kNames, true, 10.0f, totals});
  VarianceTableRow& third = values.rows[2];
  // The partner variance's mark appears once in the listing, beside the partner share of the
  // relative table, and not beside the variance itself or its reliability.
  third.partnerVarianceMark = {'*', ' '};
  third.actorPartnerMark = {'*', '?'};  // covariance marked, actor variance not
  third.relationshipCovarianceMark = {'*', ' '};
  third.selfActorMark = {'*', '?'};  // self-actor marked, actor variance not
  third.selfPartnerMark = {'*', ' '};
  printVarianceTables(out, values, kNames);
  // The whole listing, blank lines and column spacing included. Negative variances stand as they
  // are in the absolute table but count as 0 in the relative one. VARIABLE02 keeps rows of zeros
  // for reliability and reciprocity, yet has no row among the self correlations, as its self
  // variance is 0.
  const std::vector<std::string> expected = {
      "",
      "            ABSOLUTE VARIANCE PARTITIONING",
      "",
      "     VARIABLE     ACTOR   PARTNER  RELATIONSHIP",
      "   VARIABLE01     0.600     0.300      1.200",
      "   VARIABLE02    -0.200    -0.100     -0.300",
      "   VARIABLE03     0.010     0.010      0.500",
      "",
      "            RELATIVE VARIANCE PARTITIONING",
      "",
      "     VARIABLE     ACTOR   PARTNER  RELATIONSHIP",
      "   VARIABLE01     0.286     0.143      0.571",  // 0.6/2.1, 0.3/2.1, 1.2/2.1
      "   VARIABLE02     0.000     0.000      0.000",
      "   VARIABLE03     0.019     0.019*     0.962",  // 0.01/0.52, 0.5/0.52
      "",
      "",
      "            RELIABILITY OF EFFECT ESTIMATES",
      "",
      "                  ACTOR       PARTNER",
      "    VARIABLE01    0.811        0.682",  // E = 0.1125*1.2 + 0.0125*0.4 = 0.14
      "    VARIABLE02    0.000        0.000",
      "    VARIABLE03    0.174        0.174",  // E = 0.05625 - 0.00875; 0.01/0.0575
      "         (BASED ON GROUP SIZE OF 10.00)",
      "",
      "",
      "            RECIPROCITY CORRELATIONS",
      "",
      "     VARIABLE ACTOR-PARTNER RELATIONSHIP",
      "   VARIABLE01     0.471        0.333",  // 0.2/sqrt(0.18), 0.4/1.2
      "   VARIABLE02     0.000        0.000",
      "   VARIABLE03     1.000*?     -1.000*",  // 2 and -1.4 clamped
      "",
      "               SELF CORRELATIONS",
      "",
      "     VARIABLE     ACTOR    PARTNER",
      "   VARIABLE01     0.433    -0.204",   // 0.3/sqrt(0.48), -0.1/sqrt(0.24)
      "   VARIABLE03     1.000*?  -1.000*",  // 25 and -50 clamped
  };
  EXPECT_EQ(out.lines, expected);
  EXPECT_EQ(totals(1), 1.0f);
}

// A share is the component, raised to 0 if negative, times the total and divided by the sum of the
// components so raised. With total 0.4 and components 1, 1 and 2 the factor is 0.4 / 4 = 0.1,
// which gives 0.1, 0.1 and 0.2.
TEST(VarianceTables, RelativeSharesAddUpToEachTotal) {
  struct Case {
    float total;
    float components[3];
    const char* row;
    float totalAfter;
  };
  const Case cases[] = {
      // 0 or less becomes 100, written back.
      {0.0f, {1.0f, 1.0f, 2.0f}, "   VARIABLE01    25.000    25.000     50.000", 100.0f},
      {-0.5f, {1.0f, 1.0f, 2.0f}, "   VARIABLE01    25.000    25.000     50.000", 100.0f},
      {0.4f, {1.0f, 1.0f, 2.0f}, "   VARIABLE01     0.100     0.100      0.200", 0.4f},
      // Nothing left after clamping: s = 1 / total, every share 0.
      {0.5f, {-1.0f, 0.0f, -2.0f}, "   VARIABLE01     0.000     0.000      0.000", 0.5f},
  };
  for (const Case& c : cases) {
    const VarianceSummary s =
        summaryOf({{c.components[0], c.components[1], c.components[2], 0, 0, 0, 0, 0}});
    VariableVector totals;
    totals(1) = c.total;
    CollectingPrinter out;
    const VarianceTableValues values = printed(out, {s, 1, kNames, false, 0.0f, totals});
    // Guards the read of index 9. The absolute and relative tables take five lines each for one
    // variable (blank, heading, blank, column heads, row), so index 9 is the row of relative
    // shares.
    ASSERT_GE(out.lines.size(), 10u);
    EXPECT_EQ(out.lines[9], c.row) << c.total;
    EXPECT_EQ(values.rows[0].shareTotal, c.totalAfter);
  }
}

TEST(VarianceTables, GroupSizeZeroLeavesOutTheReliabilityTable) {
  const VarianceSummary s = summaryOf({{0.6f, 0.3f, 1.2f, 0.2f, 0.4f, 0, 0, 0}});
  VariableVector totals = ones();
  CollectingPrinter out;
  printed(out, {s, 1, kNames, 0 != 0, 0.0f, totals});
  ASSERT_EQ(out.lines.size(), 15u);  // absolute 5, relative 5, reciprocity 5
  EXPECT_EQ(out.lines[10], "");
  EXPECT_EQ(out.lines[11], "            RECIPROCITY CORRELATIONS");
}

// The covariances are not 0, so the zeros show the floor of 5.4e-6 at work: without it the
// actor-partner correlation would be 0.0001 / sqrt(5e-6 * 0.04) = 0.224 and the self-actor one
// 0.0005 / sqrt(0.1 * 5e-6) = 0.707.
TEST(VarianceTables, VarianceUnderTheRelativeFloorCountsAsAbsent) {
  // Actor variance 5e-6, under 1e-5 of the variable's variance 0.540005: no reliability, no
  // actor-partner correlation and no self-actor correlation.
  const VarianceSummary s = summaryOf({{5.0e-6f, 0.04f, 0.5f, 0.0001f, 0.0f, 0.1f, 0.0005f, 0.0f}});
  VariableVector totals = ones();
  CollectingPrinter out;
  printed(out, {s, 1, kNames, 1 != 0, 10.0f, totals});
  // Partner: 0.04 / (0.04 + 0.1125 * 0.5).
  EXPECT_TRUE(hasLine(out.lines, "    VARIABLE01    0.000        0.416"));
  // This is the reciprocity row and the next the self row; they differ only in the width of the
  // gap between the numbers.
  EXPECT_TRUE(hasLine(out.lines, "   VARIABLE01     0.000        0.000"));
  EXPECT_TRUE(hasLine(out.lines, "   VARIABLE01     0.000     0.000"));
}

// Both variances are half of the variable's variance of 1, far above the relative floor, so the
// zeros come from the denominator 0.5 - 0.5 and not from a variance counted as absent.
TEST(VarianceTables, ReliabilityWithAZeroDenominatorIsZero) {
  // n = 10: E = 0.0125 * (-40) = -0.5 exactly cancels both variances.
  const VarianceSummary s = summaryOf({{0.5f, 0.5f, 0.0f, 0.0f, -40.0f, 0, 0, 0}});
  VariableVector totals = ones();
  CollectingPrinter out;
  printed(out, {s, 1, kNames, 0 != 0, 10.0f, totals});
  EXPECT_TRUE(hasLine(out.lines, "    VARIABLE01    0.000        0.000"));
}

TEST(VarianceTables, SelfTableNeedsTheFlagAndASelfVarianceAboveTheFloor) {
  struct Case {
    int selfFlag;
    float selfVariance;
    bool printed;
  };
  // The floor is 1e-5 * (0.6 + 0.3 + 1.2) = 2.1e-5, with the self variance left out of the sum.
  // The first case lies under it, the second has enough variance but no flag, and the third meets
  // both conditions.
  for (const Case c : {Case{1, 1.0e-5f, false}, Case{0, 0.5f, false}, Case{1, 0.5f, true}}) {
    const VarianceSummary s = summaryOf({{0.6f, 0.3f, 1.2f, 0, 0, c.selfVariance, 0.1f, 0.1f}});
    VariableVector totals = ones();
    CollectingPrinter out;
    printed(out, {s, 1, kNames, c.selfFlag != 0, 0.0f, totals});
    EXPECT_EQ(hasLine(out.lines, "               SELF CORRELATIONS"), c.printed)
        << c.selfFlag << " " << c.selfVariance;
  }
}

// The record of the tables of AllFiveTables: raw values where the listing
// clamps, and the reason where it prints 0 for an undefined value.
// The numbers are worked out by hand from the components.
TEST(VarianceTables, RecordKeepsRawValuesAndSaysWhyAValueIsUndefined) {
  const VarianceSummary s = summaryOf({
      {0.6f, 0.3f, 1.2f, 0.2f, 0.4f, 0.8f, 0.3f, -0.1f},
      {-0.2f, -0.1f, -0.3f, 0.05f, 0.1f, 0.0f, 0.0f, 0.0f},
      {0.01f, 0.01f, 0.5f, 0.02f, -0.7f, 0.04f, 0.5f, -0.5f},
  });
  VariableVector totals = ones();
  const VarianceTableValues values = computeVarianceTables({s, 3, kNames, true, 10.0f, totals});
  ASSERT_EQ(values.rows.size(), 3u);
  EXPECT_EQ(values.reliabilityGroupSize, 10.0f);
  // This flag is for the table as a whole; the second variable's own selfRowListed is still false.
  EXPECT_TRUE(values.selfTableListed);

  const VarianceTableRow& ordinary = values.rows[0];
  EXPECT_EQ(ordinary.name, "VARIABLE01");
  EXPECT_NEAR(ordinary.actorShare, 0.6 / 2.1, 1e-7);
  // E = 9/80 * 1.2 + 1/80 * 0.4 = 0.14; 0.6 / 0.74 and 0.3 / 0.44.
  EXPECT_NEAR(ordinary.actorReliability.raw, 0.6 / 0.74, 1e-6);
  EXPECT_NEAR(ordinary.partnerReliability.raw, 0.3 / 0.44, 1e-6);
  EXPECT_NEAR(ordinary.actorPartnerCorrelation.raw, 0.2 / std::sqrt(0.18), 1e-6);
  EXPECT_FALSE(ordinary.actorPartnerCorrelation.clamped);
  EXPECT_TRUE(ordinary.selfRowListed);

  const VarianceTableRow& negative = values.rows[1];
  EXPECT_EQ(negative.actorReliability.undefinedReason,
            "actor variance at or below 1.0e-5 of the variable's variance");
  // The reason names both variances, since -0.2 and -0.1 are each under the floor.
  EXPECT_EQ(negative.actorPartnerCorrelation.undefinedReason,
            "actor and partner variances at or below 1.0e-5 of the variable's variance");
  EXPECT_EQ(negative.relationshipCorrelation.undefinedReason,
            "relationship variance at or below 1.0e-5 of the variable's variance");
  EXPECT_EQ(negative.actorPartnerCorrelation.shown(), 0.0f);
  EXPECT_FALSE(negative.selfRowListed);
  EXPECT_EQ(negative.selfActorCorrelation.undefinedReason,
            "self variance at or below 1.0e-5 of the variable's variance");

  const VarianceTableRow& beyond = values.rows[2];
  // 0.02 / sqrt(0.01 * 0.01) = 2 and -0.7 / 0.5 = -1.4: kept, shown as +-1.
  EXPECT_NEAR(beyond.actorPartnerCorrelation.raw, 2.0, 1e-5);
  // The flag tells a value cut back to the bound from a correlation that is really 1.
  EXPECT_TRUE(beyond.actorPartnerCorrelation.clamped);
  EXPECT_EQ(beyond.actorPartnerCorrelation.shown(), 1.0f);
  EXPECT_NEAR(beyond.relationshipCorrelation.raw, -1.4, 1e-6);
  EXPECT_EQ(beyond.relationshipCorrelation.shown(), -1.0f);
  // 0.5 / sqrt(0.04 * 0.01) = 25.
  EXPECT_NEAR(beyond.selfActorCorrelation.raw, 25.0, 1e-4);
  EXPECT_TRUE(beyond.selfActorCorrelation.clamped);
  EXPECT_EQ(beyond.actorPartnerMark.text(), "");  // the analysis marks the pooled rows
}

}  // namespace
}  // namespace kolvan
