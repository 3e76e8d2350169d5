// The page record made from a hand-made result record: the values keep the
// listing's decimals and marks, each test the p value its record holds, each
// pooled estimate the 95 % interval of its test, and the ratings of a group with
// missing ratings become its grid.
//
// The expected numbers come from the closed forms of Student's t with 2 degrees
// of freedom: P(T > t) = 1/2 - t / (2 sqrt(t^2 + 2)), and the quantile of
// probability q is (2q - 1) / sqrt(2 q (1 - q)), so t(0.975; 2) = 0.95 / sqrt(0.04875).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PageFixtures.h"
#include "analysis/ResultRecords.h"
#include "report/page/PageFromResults.h"
#include "report/page/ResultsPage.h"

namespace kolvan::page {
namespace {

using testing::countOf;

double upperTailWithTwoDegrees(double t) { return 0.5 - t / (2.0 * std::sqrt(t * t + 2.0)); }
const double kCriticalWithTwoDegrees = 0.95 / std::sqrt(0.04875);

// A test as the analysis decides it (df 2), of an estimate whose standard error is |e / t|;
// `significant` as the record should say.
TestResult testOf(float t, TestSides sides, bool significant,
                  std::optional<double> estimate = std::nullopt) {
  std::optional<double> standardError;
  if (estimate) standardError = std::fabs(*estimate / t);
  TestResult test = decideTest({t, 2, sides, estimate, standardError, ""});
  test.significant = significant;
  return test;
}

kolvan::GroupSummary groupOf(int number, int size, float actorVariance) {
  kolvan::GroupSummary group{number, size, {}, std::nullopt};
  for (const char* name : {"LIKING", "TRUST"}) {
    GroupComponentEstimates estimates;
    estimates.name = name;
    estimates.actorVariance = actorVariance;
    group.variables.push_back(estimates);
  }
  return group;
}

// Two variables in two groups (5 and 4 persons, the second with missing ratings),
// pooled over df = 2, multivariate.
RunResults handMadeRecord() {
  ProblemResults problem;
  problem.number = 1;
  problem.title = "LIKING AND TRUST";
  problem.options.report = ReportChoice::MultivariateSummary;
  problem.dyadicNames = {"LIKING", "TRUST"};
  problem.groups = {groupOf(1, 5, 1.25f), groupOf(2, 4, 1.75f)};

  // Group 2: person 3 removed for too few ratings, rater 1's rating of target 2 imputed.
  MissingRatingsRecord missing;
  missing.imputedCells = 1;
  missing.removedPersons = {"P3"};
  using State = RatingCellState;
  missing.cells.assign(4, std::vector<State>(4, State::Observed));
  for (int person = 0; person < 4; ++person) {
    missing.cells[person][person] = State::Diagonal;
    if (person != 2) missing.cells[2][person] = missing.cells[person][2] = State::Removed;
  }
  missing.cells[0][1] = State::Imputed;
  missing.mostAdvisedCells = 1;
  problem.groups[1].missingRatings = missing;

  VarianceTableRow liking;
  liking.name = "LIKING";
  liking.actorVariance = 1.5f;
  liking.actorVarianceTest = testOf(3.0f, TestSides::One, true, 1.5);
  liking.actorVarianceMark = {'*', ' '};
  liking.partnerVariance = -0.25f;
  liking.partnerVarianceTest = testOf(-0.5f, TestSides::One, false, -0.25);
  liking.relationshipVariance = 2.0f;
  liking.relationshipVarianceTest = testOf(4.0f, TestSides::One, true);
  liking.actorPartnerCovariance = 0.125f;
  liking.actorPartnerTest = testOf(1.0f, TestSides::Two, false);
  liking.relationshipCovariance = 0.5f;
  liking.relationshipCovarianceTest = testOf(2.0f, TestSides::Two, false);
  liking.actorShare = 0.4285714;
  liking.partnerShare = 0.0;
  liking.relationshipShare = 0.5714286;
  liking.actorPartnerCorrelation = {0.0f, false, "the partner variance is not positive"};
  liking.relationshipCorrelation = {1.25f, true, ""};
  liking.relationshipCovarianceMark = {'*', '?'};
  VarianceTableRow trust = liking;
  trust.name = "TRUST";

  ReportResults pooled;
  pooled.variance = VarianceTableValues{{liking, trust}, 4.5f, false, false};
  MatrixTableResult actors;
  actors.kind = 1;
  actors.rowNames = actors.columnNames = {"LIKING", "TRUST"};
  actors.covariance = {1.5f, 0.3f, 0.3f, 1.5f};
  actors.correlation = {{1.0f, false, ""}, {0.2f, false, ""}, {0.2f, false, ""}, {1.0f, false, ""}};
  actors.degreesOfFreedom = 2;
  actors.tests.assign(4, testOf(3.0f, TestSides::Two, false));
  pooled.matrices.push_back(actors);
  MatrixTableResult personality = actors;  // a matrix of other effects: not on the page
  personality.kind = 6;
  pooled.matrices.push_back(personality);
  MatrixTableResult stable = actors;  // at the level of the constructs: not on the page
  stable.level = MatrixLevel::StableConstructs;
  pooled.matrices.push_back(stable);
  problem.pooled = pooled;

  RunResults results;
  results.programVersion = "9.9";
  results.inputFiles = {"io.txt", "setup.txt", "data.txt"};
  results.problems = {problem};
  return results;
}

TEST(PageFromResults, ValuesKeepTheListingsDecimalsMarksAndTests) {
  const ResultsPage page = pageFromResults(handMadeRecord(), "2024-05-17");
  EXPECT_EQ(page.runDate, "2024-05-17");
  EXPECT_EQ(page.programVersion, "9.9");
  ASSERT_EQ(page.problems.size(), 1u);
  const ProblemPage& problem = page.problems[0];
  ASSERT_EQ(problem.variables.size(), 2u);
  const VariableQuantities& liking = problem.variables[0];

  ASSERT_TRUE(liking.find("actor_variance") && liking.find("actor_variance")->test);
  EXPECT_EQ(liking.find("actor_variance")->decimals, 3);
  EXPECT_EQ(liking.find("actor_variance")->test->mark, "*");
  EXPECT_EQ(liking.find("actor_variance")->test->degreesOfFreedom, 2);
  EXPECT_NEAR(liking.find("actor_variance")->test->pValue, upperTailWithTwoDegrees(3.0), 1e-9);
  // One-tailed on the signed t: a negative variance estimate has p above 1/2 (here 2/3).
  EXPECT_NEAR(liking.find("partner_variance")->test->pValue, 2.0 / 3.0, 1e-9);
  EXPECT_EQ(liking.find("partner_variance")->test->mark, "");
  // Marks only where the listing prints them: beside the actor share too, but never beside
  // the relationship variance (significant here) nor a covariance (the listing marks its
  // correlation).
  EXPECT_EQ(liking.find("actor_share")->shownMark(), "*");
  EXPECT_EQ(liking.find("relationship_variance")->test->mark, "");
  EXPECT_EQ(liking.find("relationship_share")->shownMark(), "");
  // Covariances as the listing's covariance matrices print them; two-tailed p.
  EXPECT_EQ(liking.find("actor_partner_covariance")->decimals, 4);
  EXPECT_NEAR(liking.find("actor_partner_covariance")->test->pValue,
              2.0 * upperTailWithTwoDegrees(1.0), 1e-9);
  EXPECT_EQ(liking.find("relationship_covariance")->test->mark, "");
  // The correlations: undefined, and clamped to the bound the listing prints.
  EXPECT_TRUE(liking.find("actor_partner_correlation")->undefined);
  EXPECT_FALSE(liking.find("relationship_correlation")->undefined);
  EXPECT_TRUE(liking.find("relationship_correlation")->clamped);
  EXPECT_EQ(liking.find("relationship_correlation")->estimate, 1.0);
  EXPECT_EQ(liking.find("relationship_correlation")->test->mark, "*?");
  ASSERT_TRUE(problem.reliabilityGroupSize.has_value());
  EXPECT_EQ(*problem.reliabilityGroupSize, 4.5);
  EXPECT_FALSE((liking.find("self_actor_correlation") != nullptr));  // no self measures

  // The matrices of the effects at the level of the variables only; a diagonal of ones
  // has no test, every other cell the test of its covariance.
  ASSERT_EQ(problem.correlationMatrices.size(), 1u);
  const LabelledMatrix& actors = problem.correlationMatrices[0];
  EXPECT_EQ(actors.title, "Actor by actor");
  EXPECT_EQ(actors.values[0][0].decimals, 4);
  EXPECT_FALSE(actors.values[0][0].test.has_value());
  ASSERT_TRUE(actors.values[0][1].test.has_value());
  EXPECT_NEAR(actors.values[0][1].test->pValue, 2.0 * upperTailWithTwoDegrees(3.0), 1e-9);
}

TEST(PageFromResults, PooledEstimatesHaveTheirIntervalAndEveryGroupItsPoint) {
  const ResultsPage page = pageFromResults(handMadeRecord(), "");
  const ProblemPage& problem = page.problems[0];
  ASSERT_EQ(problem.groupEstimates.size(), 5u);
  const ComponentChart& actor = problem.groupEstimates[0];
  EXPECT_EQ(actor.component, EffectComponent::actorVariance);
  ASSERT_EQ(actor.variables.size(), 2u);
  const ComponentEstimates& liking = actor.variables[0];
  ASSERT_EQ(liking.groups.size(), 2u);
  EXPECT_EQ(liking.groups[1].groupNumber, 2);
  EXPECT_EQ(liking.groups[1].groupSize, 4);
  EXPECT_EQ(liking.groups[1].estimate, 1.75);
  // Standard error |1.5 / 3| = 0.5.
  EXPECT_EQ(liking.pooledEstimate, 1.5);
  ASSERT_TRUE(liking.interval.has_value());
  EXPECT_NEAR(liking.interval->lower, 1.5 - 0.5 * kCriticalWithTwoDegrees, 1e-6);
  EXPECT_NEAR(liking.interval->upper, 1.5 + 0.5 * kCriticalWithTwoDegrees, 1e-6);
  // A negative estimate with its negative t: standard error |-0.25 / -0.5| = 0.5.
  const ComponentEstimates& partner = problem.groupEstimates[1].variables[0];
  EXPECT_NEAR(partner.interval->lower, -0.25 - 0.5 * kCriticalWithTwoDegrees, 1e-6);
  EXPECT_NEAR(partner.interval->upper, -0.25 + 0.5 * kCriticalWithTwoDegrees, 1e-6);
  EXPECT_EQ(problem.groupEstimates[3].variables[0].decimals, 4);  // a covariance

  // Without reciprocity: no relationship covariance, nor its chart or correlation.
  RunResults withoutReciprocity = handMadeRecord();
  withoutReciprocity.problems[0].options.noReciprocity = true;
  const ProblemPage without = pageFromResults(withoutReciprocity, "").problems[0];
  EXPECT_EQ(without.groupEstimates.size(), 4u);
  EXPECT_FALSE((without.variables[0].find("relationship_covariance") != nullptr));
  EXPECT_FALSE((without.variables[0].find("relationship_correlation") != nullptr));

  // An undefined test: the estimate without an interval.
  RunResults zeroT = handMadeRecord();
  zeroT.problems[0].pooled->variance->rows[0].actorVarianceTest =
      decideTest({0.0f, 2, TestSides::One, 1.5, std::nullopt, "the estimates do not vary"});
  EXPECT_FALSE(pageFromResults(zeroT, "").problems[0].groupEstimates[0].variables[0].interval);
}

TEST(PageFromResults, AGroupWithMissingRatingsHasItsCountsAndItsGrid) {
  const ResultsPage page = pageFromResults(handMadeRecord(), "2024-05-17");
  const ProblemPage& problem = page.problems[0];
  ASSERT_EQ(problem.groups.size(), 2u);
  EXPECT_FALSE(problem.groups[0].missing.has_value());
  ASSERT_TRUE(problem.groups[1].missing.has_value());
  EXPECT_EQ(problem.groups[1].missing->imputedCells, 1);
  EXPECT_EQ(problem.groups[1].missing->removedPersons, 1);
  ASSERT_EQ(problem.missingRatings.size(), 1u);
  EXPECT_EQ(problem.missingRatings[0].groupNumber, 2);

  // On the page: one cell per rater and target, each named by what became of it.
  const std::string html = writeResultsPage(page);
  EXPECT_NE(html.find("<figcaption>Group 2: 1 imputed, 1 removed</figcaption>"), std::string::npos);
  EXPECT_EQ(countOf(html, "<rect class=\"cell\""), 16u);
  EXPECT_EQ(countOf(html, ": removed</title>"), 6u);  // row and column of person 3
  EXPECT_EQ(countOf(html, ": imputed</title>"), 1u);
  EXPECT_EQ(countOf(html, ": self (diagonal)</title>"), 4u);
  EXPECT_EQ(countOf(html, ": observed</title>"), 5u);
  EXPECT_NE(html.find("<title>rater 1, target 2: imputed</title>"), std::string::npos);
  EXPECT_NE(html.find("<th scope=\"col\">Imputed ratings</th>"), std::string::npos);
  EXPECT_TRUE(problem.warnings.empty());

  // Beyond the rule of thumb: the listing's warning is on the page, and the count is flagged.
  RunResults beyond = handMadeRecord();
  beyond.problems[0].groups[1].missingRatings->mostAdvisedCells = 0;
  const ResultsPage beyondPage = pageFromResults(beyond, "");
  ASSERT_EQ(beyondPage.problems[0].warnings.size(), 1u);
  EXPECT_EQ(beyondPage.problems[0].warnings[0],
            "In group 2 1 of 12 cells are imputed: more missing cells than advised for 4 persons "
            "(at most 0). Its estimates lean heavily on the imputed cells.");
  const std::string beyondHtml = writeResultsPage(beyondPage);
  EXPECT_NE(beyondHtml.find("<p class=\"warning\"><strong>Warning:</strong> In group 2 1 of"),
            std::string::npos);
  EXPECT_NE(beyondHtml.find("<td class=\"number beyond-advice\""), std::string::npos);
  EXPECT_NE(beyondHtml.find(
                "<figcaption>Group 2: 1 imputed, 1 removed, more missing cells than advised (at "
                "most 0)</figcaption>"),
            std::string::npos);

  // A record where every rating was observed has its counts but no grid; one that is not
  // a square is not drawn, and the page says so.
  RunResults observed = handMadeRecord();
  MissingRatingsRecord& record = *observed.problems[0].groups[1].missingRatings;
  record = {0, false, {}, std::vector(4, std::vector(4, RatingCellState::Observed))};
  observed.problems[0].groups[0].missingRatings = MissingRatingsRecord{
      0,
      false,
      {},
      {{RatingCellState::Diagonal, RatingCellState::Imputed}, {RatingCellState::Imputed}}};
  const ProblemPage withoutGrids = pageFromResults(observed, "").problems[0];
  EXPECT_TRUE(withoutGrids.missingRatings.empty());
  ASSERT_TRUE(withoutGrids.groups[1].missing.has_value());
  EXPECT_EQ(withoutGrids.groups[1].missing->imputedCells, 0);
  ASSERT_EQ(withoutGrids.notes.size(), 1u);
  EXPECT_EQ(withoutGrids.notes[0],
            "The ratings of group 1 are not drawn: their record is not one cell per rater and "
            "target.");
}

// A table run: the header names the table, the setup says "table", groups and persons are
// named by their identifiers in the group table, the charts' points and the grids.
TEST(PageFromResults, ATableRunNamesItsTableGroupsAndPersons) {
  RunResults results = handMadeRecord();
  results.inputFiles = {"ratings.csv"};
  TableMapping table;
  table.file = "ratings.csv";
  table.groupColumn = "team";
  table.actorColumn = "rater";
  table.partnerColumn = "target";
  table.missingRatings = "impute";
  table.minimumRatings = 2;
  results.table = table;
  const char* teams[] = {"red", "blue"};
  for (std::size_t g = 0; g < 2; ++g) {
    kolvan::GroupSummary& group = results.problems[0].groups[g];
    group.identifier = teams[g];
    const int persons = g == 0 ? 5 : 4;
    for (int p = 1; p <= persons; ++p)
      group.persons.push_back(
          {std::string(teams[g]) + "-" + std::to_string(p), p, g == 1 && p == 3 ? 0 : p});
  }
  const ResultsPage page = pageFromResults(results, "");
  const std::string html = writeResultsPage(page);
  EXPECT_NE(html.find("<dt>Table</dt><dd><code>ratings.csv</code></dd>"), std::string::npos);
  EXPECT_EQ(html.find("Input files"), std::string::npos);
  EXPECT_NE(html.find("<dt>Input</dt><dd>table, one row per rating: group team, actor rater (the "
                      "one who rates), partner target (the one rated)</dd>"),
            std::string::npos);
  EXPECT_NE(html.find("<dt>Missing ratings</dt><dd>imputed; persons with fewer than 2 ratings as "
                      "actor or as partner removed</dd>"),
            std::string::npos);
  EXPECT_NE(html.find("<th scope=\"row\">2</th><td class=\"identifier\">blue</td>"),
            std::string::npos);
  // Points named by group and identifier, and labelled beside them (two groups).
  EXPECT_NE(html.find("<title>LIKING, group 2, blue (4 persons): 1.750</title>"),
            std::string::npos);
  EXPECT_EQ(countOf(html, "class=\"point-label\""), 2u * 2u * 5u);  // groups, variables, charts
  EXPECT_NE(html.find(">blue</text>"), std::string::npos);
  // The grid of group 2 names its raters and targets.
  EXPECT_NE(html.find("<title>rater blue-1, target blue-2: imputed</title>"), std::string::npos);
  EXPECT_NE(html.find("<figcaption>Group 2 (blue): 1 imputed, 1 removed</figcaption>"),
            std::string::npos);
  EXPECT_EQ(countOf(html, ">blue-3</text>"), 2u);  // left of its row and above its column

  // More than twelve groups are not labelled beside their points; their titles name them.
  RunResults many = results;
  for (int g = 3; g <= 13; ++g) many.problems[0].groups.push_back(groupOf(g, 5, 1.0f));
  const std::string crowded = writeResultsPage(pageFromResults(many, ""));
  EXPECT_EQ(countOf(crowded, "class=\"point-label\""), 0u);
  EXPECT_NE(crowded.find("<title>LIKING, group 2, blue (4 persons): 1.750</title>"),
            std::string::npos);
}

TEST(PageFromResults, AProblemWithoutTablesSaysWhereTheResultsWent) {
  RunResults results = handMadeRecord();
  results.problems[0].options.report = ReportChoice::ConstructResultsFile;
  results.problems[0].pooled.reset();
  const ProblemPage problem = pageFromResults(results, "").problems[0];
  EXPECT_TRUE(problem.variables.empty());
  EXPECT_TRUE(problem.groupEstimates.empty());
  EXPECT_TRUE(problem.correlationMatrices.empty());
  ASSERT_EQ(problem.notes.size(), 1u);
  EXPECT_NE(problem.notes[0].find("construct results file"), std::string::npos);
}

}  // namespace
}  // namespace kolvan::page
