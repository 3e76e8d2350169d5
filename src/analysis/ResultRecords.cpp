/*
 * Copies names, estimates and t tests into the records of a problem's results. startProblemResults
 * and summariseGroup build new records, while the attach functions complete records that already
 * exist. The two functions that attach tests walk the rows of a variance table and pair row i with
 * diagonal element (i, i) of the t matrices, so the rows must stand in variable order from
 * variable 1. Significance comes either from a fresh decision on t and df or from the mark the row
 * already carries.
 */
#include "analysis/ResultRecords.h"

namespace kolvan {

namespace {

// Labels are numbered from 1 and the result from 0, so the name of variable i ends up at index i -
// 1.
std::vector<std::string> names(const Labels& labels, int count) {
  std::vector<std::string> result;
  for (int i = 1; i <= count; ++i) result.push_back(recordName(labels(i)));
  return result;
}

// For values without a mark to follow: significance is decided here from t, df and the sides.
TestResult decidedTest(float t, int df, TestSides sides) {
  return {t, df, sides, reachesSignificance(t, df, sides)};
}

// Takes the decision from the mark instead of repeating it, so the record cannot disagree with the
// table. The mark must therefore be set in the row before this is called.
TestResult markedTest(float t, int df, TestSides sides, const PrintedMark& mark) {
  return {t, df, sides, mark.significance == '*'};
}

}  // namespace

ProblemResults startProblemResults(const ProblemOptions& options, const SetupTables& tables) {
  ProblemResults problem;
  problem.title = recordName(tables.title);
  problem.options = options;
  problem.dyadicNames = names(tables.dyadicNames, options.dyadicCount);
  problem.personalityNames = names(tables.personalityNames, options.personalityCount);
  problem.constructNames = names(tables.constructNames, options.constructCount);
  // Without constructs the list stays empty; otherwise entry j - 1 belongs to dyadic variable j.
  if (options.constructCount > 0)
    for (int j = 1; j <= options.dyadicCount; ++j)
      problem.constructOf.push_back(tables.constructOf(j));
  return problem;
}

GroupSummary summariseGroup(int groupNumber, int size, const VarianceSummary& summary,
                            const ProblemOptions& options, const SetupTables& tables) {
  GroupSummary group{groupNumber, size, {}};
  for (int i = 1; i <= options.dyadicCount; ++i) {
    group.variables.push_back({recordName(tables.dyadicNames(i)), summary.actorVariance(i),
                               summary.partnerVariance(i), summary.relationshipVariance(i),
                               summary.actorPartnerCovariance(i),
                               summary.relationshipCovariance(i)});
  }
  return group;
}

void attachMissingRatings(GroupSummary& group, const GroupMissingRatings& missing,
                          bool usedFallback) {
  // The assignment must come first, because the next line writes into the record it puts there and
  // replaces its fallback flag.
  group.missingRatings = missing.record;
  group.missingRatings->usedFallback = usedFallback;
}

void attachJackknifeTests(VarianceTableValues& values, const GroupComponents& components,
                          int jackknifeDf, const ProblemOptions& options) {
  if (jackknifeDf <= 0) return;
  const auto& t = components.jackknifeT;
  int i = 0;
  for (VarianceTableRow& row : values.rows) {
    ++i;
    // Variances are tested on one side and covariances on two, since a covariance can depart from
    // 0 in either direction.
    row.actorVarianceTest = decidedTest(t[kActor](i, i), jackknifeDf, TestSides::One);
    row.partnerVarianceTest = decidedTest(t[kPartner](i, i), jackknifeDf, TestSides::One);
    row.relationshipVarianceTest = decidedTest(t[kRelationship](i, i), jackknifeDf, TestSides::One);
    row.actorPartnerTest = decidedTest(t[kActorPartner](i, i), jackknifeDf, TestSides::Two);
    // Without reciprocity the relationship covariance test is left as it was in the row.
    if (!options.noReciprocity)
      row.relationshipCovarianceTest =
          decidedTest(t[kDyadicReciprocity](i, i), jackknifeDf, TestSides::Two);
  }
}

void attachPooledTests(VarianceTableValues& values, const PooledSums& pooled, int componentDf,
                       const PooledCorrelationTests& correlations, const ProblemOptions& options) {
  const auto& t = pooled.componentSquares;  // t values once the components are tested
  const int df = componentDf;
  int i = 0;
  for (VarianceTableRow& row : values.rows) {
    ++i;
    // The two blocks depend on different degrees of freedom, so a row can receive component tests
    // without self tests, or the reverse.
    if (df > 0) {
      row.actorVarianceTest =
          markedTest(t[kActor](i, i), df, TestSides::One, row.actorVarianceMark);
      row.partnerVarianceTest =
          markedTest(t[kPartner](i, i), df, TestSides::One, row.partnerVarianceMark);
      // The listing marks no relationship variance; decided by the same rule.
      row.relationshipVarianceTest = decidedTest(t[kRelationship](i, i), df, TestSides::One);
      row.actorPartnerTest =
          markedTest(t[kActorPartner](i, i), df, TestSides::Two, row.actorPartnerMark);
      if (!options.noReciprocity)
        row.relationshipCovarianceTest = markedTest(t[kDyadicReciprocity](i, i), df, TestSides::Two,
                                                    row.relationshipCovarianceMark);
    }
    // Rows whose self line is not listed have no mark to read, so they get no self test.
    if (row.selfRowListed && correlations.df > 0) {
      row.selfActorTest =
          markedTest(correlations.of(10)(i, i), correlations.df, TestSides::Two, row.selfActorMark);
      row.selfPartnerTest = markedTest(correlations.of(11)(i, i), correlations.df, TestSides::Two,
                                       row.selfPartnerMark);
    }
  }
}

}  // namespace kolvan
