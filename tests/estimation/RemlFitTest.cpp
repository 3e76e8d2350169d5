// Restricted maximum likelihood fits. The worked cases' numbers are printed by
// tests/estimation/reml_reference.py, which builds every V_k entry by entry from the covariance
// formula and maximises the restricted likelihood numerically.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "estimation/RemlFit.h"

namespace kolvan {
namespace {

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();
using Cells = std::vector<std::tuple<int, int, double, double>>;

RemlGroupData groupOf(int persons, const Cells& cells) {
  RemlGroupData group;
  group.persons = persons;
  for (const auto& [actor, partner, first, second] : cells) {
    RemlRating rating;
    rating.actor = actor;
    rating.partner = partner;
    if (!std::isnan(first)) rating.values[0] = first;
    if (!std::isnan(second)) rating.values[1] = second;
    group.ratings.push_back(rating);
  }
  return group;
}

// The reference script's data.
const Cells kGroupOfFour = {{1, 2, 3.4, 0}, {1, 3, 5.7, 0}, {1, 4, 5.8, 0}, {2, 1, 5.4, 0},
                            {2, 3, 5.0, 0}, {2, 4, 8.6, 0}, {3, 1, 1.1, 0}, {3, 2, -0.8, 0},
                            {3, 4, 6.9, 0}, {4, 1, 3.0, 0}, {4, 2, 5.4, 0}, {4, 3, 5.5, 0}};
const Cells kGroupOfSixWithGaps = {
    {1, 2, 3.9, 0}, {1, 3, 3.9, 0}, {1, 4, 5.3, 0}, {1, 5, 9.7, 0}, {2, 1, 6.7, 0},
    {2, 3, 3.6, 0}, {2, 5, 7.7, 0}, {2, 6, 5.8, 0}, {3, 1, 3.7, 0}, {3, 4, 2.8, 0},
    {3, 6, 2.7, 0}, {4, 1, 5.5, 0}, {4, 2, 3.1, 0}, {4, 3, 5.0, 0}, {4, 5, 5.0, 0},
    {4, 6, 6.0, 0}, {5, 1, 6.9, 0}, {5, 2, 4.1, 0}, {5, 3, 2.4, 0}, {5, 4, 5.5, 0},
    {5, 6, 7.0, 0}, {6, 1, 5.0, 0}, {6, 3, 2.9, 0}, {6, 4, 4.9, 0}, {6, 5, 7.2, 0}};
const Cells kPairOfSixWithGaps = {
    {1, 2, 4.8, 4.1},      {1, 3, 2.7, 1.5},      {1, 4, 7.5, 4.2},      {1, 5, 2.3, 1.4},
    {1, 6, 7.4, 6.8},      {2, 1, 8.9, 4.0},      {2, 3, 9.5, 2.7},      {2, 4, 9.5, 2.2},
    {2, 5, 3.1, kMissing}, {2, 6, 6.3, 5.6},      {3, 1, 5.3, 1.7},      {3, 2, 8.3, 5.8},
    {3, 4, 10.3, 5.4},     {3, 5, 5.0, kMissing}, {3, 6, 7.8, 5.6},      {4, 1, kMissing, 1.7},
    {4, 2, 7.0, 0.7},      {4, 3, 6.8, 0.2},      {4, 5, 2.9, 0.5},      {4, 6, 7.9, 4.9},
    {5, 1, 0.1, 0.9},      {5, 2, kMissing, 4.3}, {5, 3, 2.3, kMissing}, {5, 4, 2.0, kMissing},
    {5, 6, 1.0, 1.3},      {6, 1, kMissing, 5.4}, {6, 2, 5.2, 3.3},      {6, 3, 6.5, 5.0},
    {6, 4, 7.5, 5.3},      {6, 5, 4.4, 2.1}};
// A pair whose maximum is inside the admissible region, for the unit test.
const Cells kPairOfSevenWithGaps = {
    {1, 2, 6.3, 3.8},      {1, 3, 3.5, 4.2}, {1, 4, 3.2, -0.4},     {1, 5, 2.6, kMissing},
    {1, 6, -0.4, -0.3},    {1, 7, 4.0, 6.2}, {2, 1, 11.4, 6.7},     {2, 3, 7.3, kMissing},
    {2, 4, 4.4, 4.3},      {2, 5, 6.0, 2.3}, {2, 6, 4.9, 6.0},      {2, 7, kMissing, 5.7},
    {3, 1, 4.6, kMissing}, {3, 2, 6.4, 6.8}, {3, 4, 2.5, 2.4},      {3, 5, 3.8, 4.0},
    {3, 6, 1.2, 2.9},      {3, 7, 3.8, 8.8}, {4, 1, 7.8, 4.3},      {4, 2, 9.5, 7.7},
    {4, 3, 9.9, 10.2},     {4, 5, 5.1, 3.1}, {4, 6, 3.8, 4.3},      {4, 7, 5.8, 7.8},
    {5, 1, 5.0, kMissing}, {5, 2, 4.5, 0.4}, {5, 3, kMissing, 2.4}, {5, 4, kMissing, 1.5},
    {5, 6, 3.9, -2.2},     {5, 7, 4.3, 5.6}, {6, 1, 3.4, 1.9},      {6, 2, 2.8, 2.9},
    {6, 3, 3.0, kMissing}, {6, 4, 3.7, 4.8}, {6, 5, 4.4, 2.4},      {6, 7, kMissing, 3.9},
    {7, 1, 4.4, 0.6},      {7, 2, 5.7, 3.7}, {7, 3, 2.0, 1.4},      {7, 4, kMissing, 2.6},
    {7, 5, 4.0, 1.0},      {7, 6, 0.0, 1.8}};
const Cells kPooledFive = {{1, 2, 2.1, 0}, {1, 3, 3.8, 0}, {1, 4, 6.4, 0}, {1, 5, 1.2, 0},
                           {2, 1, 6.2, 0}, {2, 3, 5.6, 0}, {2, 4, 4.5, 0}, {3, 1, 5.3, 0},
                           {3, 2, 2.0, 0}, {3, 4, 6.8, 0}, {3, 5, 4.6, 0}, {4, 1, 6.7, 0},
                           {4, 2, 6.1, 0}, {4, 3, 7.5, 0}, {4, 5, 5.1, 0}, {5, 1, 3.9, 0},
                           {5, 2, 0.6, 0}, {5, 3, 4.9, 0}, {5, 4, 5.2, 0}};
const Cells kPooledSix = {
    {1, 2, 5.5, 0}, {1, 3, 5.3, 0}, {1, 4, 3.9, 0}, {1, 5, 1.3, 0}, {1, 6, 6.2, 0}, {2, 1, 3.8, 0},
    {2, 3, 8.1, 0}, {2, 4, 7.0, 0}, {2, 5, 3.0, 0}, {2, 6, 5.3, 0}, {3, 1, 5.5, 0}, {3, 4, 8.2, 0},
    {3, 5, 2.9, 0}, {3, 6, 5.7, 0}, {4, 1, 6.2, 0}, {4, 2, 5.6, 0}, {4, 3, 5.6, 0}, {4, 5, 5.6, 0},
    {4, 6, 4.9, 0}, {5, 1, 4.4, 0}, {5, 3, 5.6, 0}, {5, 4, 7.0, 0}, {5, 6, 6.4, 0}, {6, 1, 6.9, 0},
    {6, 2, 8.1, 0}, {6, 3, 5.2, 0}, {6, 4, 5.9, 0}, {6, 5, 2.6, 0}};

// One component as the script prints it: estimate, SE, the test's statistic and p; for a
// covariance also its correlation and the correlation's SE (0 otherwise). `edge`: the model
// without this effect has its maximum where its person covariance matrix is singular (tested
// on its own below).
struct Expected {
  double estimate, standardError, statistic, p, correlation, correlationError;
  bool edge = false;
};

struct WorkedCase {
  const char* name;
  std::vector<std::pair<int, const Cells*>> groups;
  int variables;
  double logLikelihood;
  std::vector<Expected> components;  // in the order of the fit's components
};

std::vector<WorkedCase> workedCases() {
  return {
      {"complete group of 4",
       {{4, &kGroupOfFour}},
       1,
       -15.2812114977,
       {{0.90916667, 2.37377195, 0.90618673, 0.4883935, 0, 0},
        {2.67250000, 3.65327767, 2.91820972, 0.16001462, 0, 0},
        {-0.88083333, 2.27100866, -0.38785996, 0.69811967, -0.56508416, 2.04679170},
        {3.28500000, 2.71819572, 1.20852225, 0.11342322, 0, 0},
        {2.05833333, 2.71819572, 0.75724250, 0.44890459, 0.62658549, 0.39206896}}},
      {"group of 6 with gaps",
       {{6, &kGroupOfSixWithGaps}},
       1,
       -22.7888581953,
       {{1.07729425, 0.88148462, 4.27826308, 0.078179922, 0, 0},
        {1.98780905, 1.45392739, 7.39783729, 0.015640255, 0, 0},
        {0.96602369, 0.93558458, 1.03253486, 0.30182163, 0.66013578, 0.33441686},
        {1.11811058, 0.43241951, 2.58570797, 0.0048589613, 0, 0},
        {0.23723980, 0.49072987, 0.48344276, 0.6287814, 0.21217920, 0.41350164}}},
      {"groups of 5 and 6 with gaps, pooled",
       {{5, &kPooledFive}, {6, &kPooledSix}},
       1,
       -46.5612963976,
       {{0.61641794, 0.49546038, 3.36635879, 0.12616152, 0, 0},
        {1.65072650, 0.97893293, 10.17482446, 0.0037988443, 0, 0},
        {0.64717840, 0.55749703, 1.16086430, 0.24569709, 0.64157705, 0.34024033},
        {1.60243096, 0.43812187, 3.65750050, 0.00012734338, 0, 0},
        {0.07896498, 0.45521620, 0.17346698, 0.86228438, 0.04927824, 0.28221825}}},
      {"pair of variables in a group of 6 with gaps",
       {{6, &kPairOfSixWithGaps}},
       2,
       -54.1399099416,
       {{5.76265942, 3.96763155, 14.79432780, 0.0035742429, 0, 0, true},
        {2.25553550, 1.75758959, 9.13078865, 0.042756913, 0, 0},
        {3.26649272, 2.45344226, 1.33139172, 0.18306015, 0.90603586, 0.12388841},
        {2.05804217, 0.78711715, 2.61465802, 0.0044658416, 0, 0},
        {0.91825847, 0.80514537, 1.14048780, 0.25408313, 0.44618059, 0.28970854},
        {0.89308458, 0.97821350, 3.30152262, 0.42806091, 0, 0},
        {0.96177082, 1.02058418, 3.18277938, 0.44600522, 0, 0, true},
        {0.34842372, 0.79648702, 0.43745060, 0.6617846, 0.37594613, 0.63594150},
        {2.33278903, 0.95100773, 2.45296536, 0.0070841991, 0, 0},
        {1.22624001, 0.96090022, 1.27613668, 0.20190721, 0.52565405, 0.26482486},
        {1.18332592, 1.51855636, 0.77924399, 0.435836, 0.52161083, 0.46562823},
        {1.11512791, 1.12147356, 0.99434168, 0.32005655, 0.75711884, 0.34334493},
        {1.66440451, 1.62930025, 1.02154561, 0.30699601, 0.70698730, 0.37089276},
        {0.20353628, 0.93918098, 0.21671678, 0.82842907, 0.14340712, 0.63401603},
        {1.02100253, 0.68403482, 1.49261777, 0.13553727, 0.46597429, 0.22784853},
        {0.56400515, 0.67953189, 0.82999070, 0.40654404, 0.25740573, 0.26936440}}},
  };
}

// The fit stops when a step changes the likelihood by less than 1e-10 per rating; where the
// likelihood is flat (the pair in a group of 6) that leaves about 1e-4 in the estimates.
void expectClose(double actual, double expected, double relative, const std::string& what) {
  EXPECT_NEAR(actual, expected, relative * std::max(1.0, std::abs(expected))) << what;
}

TEST(RemlWorkedCases, AgreeWithTheDenseComputation) {
  for (const WorkedCase& worked : workedCases()) {
    SCOPED_TRACE(worked.name);
    std::vector<RemlGroupData> groups;
    for (const auto& [persons, cells] : worked.groups) groups.push_back(groupOf(persons, *cells));
    const RemlFitResult fit = fitRemlPooled(groups, worked.variables);
    EXPECT_TRUE(fit.converged);
    EXPECT_NEAR(fit.logLikelihood, worked.logLikelihood, 1e-7);
    ASSERT_EQ(fit.components.size(), worked.components.size());
    std::size_t correlation = 0;
    for (std::size_t k = 0; k < worked.components.size(); ++k) {
      const RemlComponentEstimate& c = fit.components[k];
      const Expected& e = worked.components[k];
      const std::string what =
          remlComponentName(c.kind) + std::string(" of ") + std::to_string(c.variable);
      EXPECT_FALSE(c.onBoundary) << what;
      expectClose(c.estimate, e.estimate, 5e-4, what);
      ASSERT_TRUE(c.standardError && c.statistic && c.p) << what << ": " << c.undefinedReason;
      expectClose(*c.standardError, e.standardError, 5e-4, what + " SE");
      if (!e.edge) {
        expectClose(*c.statistic, e.statistic, 5e-4, what + " statistic");
        EXPECT_NEAR(*c.p, e.p, 1e-3 * e.p + 1e-9) << what << " p";
      }
      if (isRemlVariance(c.kind)) continue;
      const RemlCorrelation& r = fit.correlations[correlation++];
      EXPECT_EQ(r.kind, c.kind);
      ASSERT_TRUE(r.value && r.standardError) << what << ": " << r.undefinedReason;
      expectClose(*r.value, e.correlation, 5e-4, what + " correlation");
      expectClose(*r.standardError, e.correlationError, 5e-4, what + " correlation SE");
    }
  }
}

// The model of the pair without partner 2 has its maximum where its person covariance matrix
// is singular with positive variances (a correlation of +-1): reached by the steps in the
// Cholesky factor from where the scoring along that edge ends.
TEST(RemlWorkedCases, RestrictedMaximumOnTheSingularEdge) {
  const RemlFitResult fit = fitRemlGroup(groupOf(6, kPairOfSixWithGaps), 2);
  EXPECT_NEAR(*fit.component(RemlComponentKind::PartnerVariance, 2).statistic, 3.18277938, 1e-3);
}

// Without actor 1 the maximum lies on that edge with partner 1's variance positive; the scoring
// takes partner 1 out of the model on the way, and the scores of its covariances bring it back.
TEST(RemlWorkedCases, RestrictedMaximumReachedThroughAnEffectOutOfTheModel) {
  const RemlFitResult fit = fitRemlGroup(groupOf(6, kPairOfSixWithGaps), 2);
  EXPECT_NEAR(*fit.component(RemlComponentKind::ActorVariance, 1).statistic, 14.79432780, 1e-3);
}

TEST(RemlWorkedCases, TestsAreTheIssuesOnes) {
  const RemlFitResult fit = fitRemlGroup(groupOf(6, kGroupOfSixWithGaps), 1);
  EXPECT_EQ(fit.component(RemlComponentKind::ActorVariance).test, RemlTestKind::LikelihoodRatio);
  EXPECT_EQ(fit.component(RemlComponentKind::PartnerVariance).test, RemlTestKind::LikelihoodRatio);
  EXPECT_EQ(fit.component(RemlComponentKind::RelationshipVariance).test,
            RemlTestKind::OneSidedWald);
  EXPECT_EQ(fit.component(RemlComponentKind::ActorPartnerCovariance).test,
            RemlTestKind::TwoSidedWald);
  EXPECT_EQ(fit.component(RemlComponentKind::ReciprocityCovariance).test,
            RemlTestKind::TwoSidedWald);
  // The person covariance matrix is the components'.
  EXPECT_DOUBLE_EQ(fit.personCovariance[0][1],
                   fit.component(RemlComponentKind::ActorPartnerCovariance).estimate);
  EXPECT_DOUBLE_EQ(fit.relationshipCovariance[1][1],
                   fit.component(RemlComponentKind::RelationshipVariance).estimate);
}

// The reference script's boundary cases: ratings made of dyad terms only, and the same with the
// partners' levels added.
RemlGroupData boundaryGroup(bool partnerLevels) {
  const double level[6] = {1.0, 4.0, 2.0, 6.0, 3.0, 5.0};
  const double dyad[6][6] = {{0, 0.3, -0.4, 0.8, -0.1, 0.2}, {-0.5, 0, 0.6, -0.2, 0.4, -0.7},
                             {0.1, -0.3, 0, 0.5, -0.6, 0.9}, {0.7, 0.2, -0.8, 0, 0.3, -0.2},
                             {-0.4, 0.6, 0.1, -0.9, 0, 0.5}, {0.2, -0.1, 0.4, 0.6, -0.5, 0}};
  RemlGroupData group;
  group.persons = 6;
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) {
      if (i == j) continue;
      RemlRating rating;
      rating.actor = i;
      rating.partner = j;
      rating.values[0] = (partnerLevels ? level[j - 1] : 5.0) + dyad[i - 1][j - 1];
      group.ratings.push_back(rating);
    }
  return group;
}

// Variances at 0 have no standard error, a likelihood ratio of 0 (p = 1), and their covariance
// is not tested.
TEST(RemlBoundary, VariancesAtZeroAreReportedSo) {
  const RemlFitResult fit = fitRemlGroup(boundaryGroup(false), 1);
  EXPECT_NEAR(fit.logLikelihood, 3.6632609153, 1e-7);
  for (const RemlComponentKind kind :
       {RemlComponentKind::ActorVariance, RemlComponentKind::PartnerVariance}) {
    const RemlComponentEstimate& variance = fit.component(kind);
    EXPECT_TRUE(variance.onBoundary);
    EXPECT_EQ(variance.estimate, 0.0);
    EXPECT_FALSE(variance.standardError);
    EXPECT_EQ(variance.statistic, 0.0);
    EXPECT_EQ(variance.p, 1.0);
  }
  const RemlComponentEstimate& covariance =
      fit.component(RemlComponentKind::ActorPartnerCovariance);
  EXPECT_TRUE(covariance.onBoundary);
  EXPECT_FALSE(covariance.p);
  EXPECT_FALSE(covariance.undefinedReason.empty());
  EXPECT_FALSE(fit.correlations[0].value);
  EXPECT_NEAR(fit.component(RemlComponentKind::RelationshipVariance).estimate, 0.25397619, 1e-6);
  EXPECT_NEAR(fit.component(RemlComponentKind::ReciprocityCovariance).estimate, -0.00835714, 1e-6);
  EXPECT_TRUE(fit.component(RemlComponentKind::RelationshipVariance).p);
}

// A maximum where the actor-partner correlation is -1 with both variances positive: found (it is
// not where the actor variance is 0), its covariance on the boundary without a standard error,
// the variances tested against the models without them.
TEST(RemlBoundary, AMaximumAtACorrelationOfMinusOne) {
  const RemlFitResult fit = fitRemlGroup(boundaryGroup(true), 1);
  EXPECT_NEAR(fit.logLikelihood, -8.8845453417, 1e-7);
  const RemlComponentEstimate& actor = fit.component(RemlComponentKind::ActorVariance);
  EXPECT_NEAR(actor.estimate, 0.00035984, 1e-5);
  EXPECT_NEAR(fit.component(RemlComponentKind::PartnerVariance).estimate, 3.72099373, 1e-3);
  const RemlComponentEstimate& covariance =
      fit.component(RemlComponentKind::ActorPartnerCovariance);
  EXPECT_NEAR(covariance.estimate, -0.03659161, 1e-4);
  EXPECT_TRUE(covariance.onBoundary);
  EXPECT_FALSE(covariance.standardError);
  EXPECT_FALSE(covariance.p);
  EXPECT_NEAR(fit.component(RemlComponentKind::RelationshipVariance).estimate, 0.29498029, 1e-4);
  ASSERT_TRUE(actor.statistic && actor.p);
  EXPECT_NEAR(*actor.statistic, 0.02957736, 1e-4);
  EXPECT_NEAR(*actor.p, 0.92438643, 1e-4);
  EXPECT_NEAR(*fit.component(RemlComponentKind::PartnerVariance).statistic, 50.64534615, 1e-3);
}

// Multiplying every score by c multiplies the variances by c^2 and leaves every z, p and
// correlation as it was; adding a constant changes nothing.
TEST(RemlUnits, ResultsDoNotDependOnTheUnitOfTheScores) {
  for (const auto& [variables, persons, cells] :
       {std::tuple{1, 6, &kGroupOfSixWithGaps}, std::tuple{2, 7, &kPairOfSevenWithGaps}}) {
    const RemlFitResult base = fitRemlGroup(groupOf(persons, *cells), variables);
    for (const double c : {1e-3, 7.0, 1e4}) {
      SCOPED_TRACE("variables " + std::to_string(variables) + ", c = " + std::to_string(c));
      Cells scaled = *cells;
      for (auto& [a, p, first, second] : scaled) {
        first = c * first + 100.0;
        second = c * second - 3.0;
      }
      const RemlFitResult fit = fitRemlGroup(groupOf(persons, scaled), variables);
      EXPECT_EQ(fit.iterations, base.iterations);
      ASSERT_EQ(fit.components.size(), base.components.size());
      for (std::size_t k = 0; k < fit.components.size(); ++k) {
        const RemlComponentEstimate& x = fit.components[k];
        const RemlComponentEstimate& y = base.components[k];
        EXPECT_NEAR(x.estimate, c * c * y.estimate, 1e-8 * c * c * (std::abs(y.estimate) + 1.0));
        ASSERT_EQ(x.p.has_value(), y.p.has_value());
        if (x.p) {
          EXPECT_NEAR(*x.p, *y.p, 1e-8);
        }
        if (x.statistic) {
          EXPECT_NEAR(*x.statistic, *y.statistic, 1e-7 * (1 + std::abs(*y.statistic)));
        }
      }
      for (std::size_t k = 0; k < fit.correlations.size(); ++k) {
        ASSERT_EQ(fit.correlations[k].value.has_value(), base.correlations[k].value.has_value());
        if (fit.correlations[k].value) {
          EXPECT_NEAR(*fit.correlations[k].value, *base.correlations[k].value, 1e-8);
        }
      }
    }
  }
}

// What cannot be fitted says why, naming the group.
TEST(RemlErrors, InputThatCannotBeFittedGivesAMessage) {
  Cells complete;
  for (int i = 1; i <= 5; ++i)
    for (int j = 1; j <= 5; ++j)
      if (i != j) complete.push_back({i, j, double((i * 7 + j * 3) % 5) + 0.1 * i, 0});
  const auto withCell = [&](int actor, int partner, double value) {
    Cells cells = complete;
    cells.push_back({actor, partner, value, 0});
    return cells;
  };
  Cells oneWay;  // no dyad rated both ways
  for (int i = 1; i <= 5; ++i)
    for (int j = i + 1; j <= 5; ++j) oneWay.push_back({i, j, double(i + 2 * j % 3), 0});
  Cells constant;
  for (const auto& [a, p, x, y] : complete) constant.push_back({a, p, 4.0, 0});
  const struct {
    const char* name;
    int persons;
    Cells cells;
    const char* message;
  } cases[] = {
      {"a group of 3",
       3,
       {{1, 2, 1, 0}, {2, 1, 2, 0}, {1, 3, 3, 0}, {3, 1, 1, 0}, {2, 3, 5, 0}, {3, 2, 2, 0}},
       "group 1 has too few observed ratings"},
      {"no dyad both ways", 5, oneWay, "group 1 has too few observed ratings"},
      {"a person outside the group", 5, withCell(6, 1, 2.0), "outside 1..5"},
      {"a person rating themself", 5, withCell(2, 2, 2.0), "person 2 rates themself"},
      {"a pair twice", 5, withCell(2, 3, 2.0), "person 2 rates person 3 twice"},
      {"a value that is not finite",
       5,
       {{1, 2, std::numeric_limits<double>::infinity(), 0}},
       "not a finite number"},
      {"every value the same", 5, constant, "the same value"},
      {"more persons than a group may have", 100, complete, "needs between 2 and 99 persons"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      fitRemlGroup(groupOf(c.persons, c.cells), 1);
      ADD_FAILURE() << "no error";
    } catch (const RemlError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

TEST(RemlErrors, IterationsThatDoNotConvergeAreAnError) {
  RemlOptions options;
  options.iterationLimit = 2;
  try {
    fitRemlGroup(groupOf(6, kPairOfSixWithGaps), 2, options);
    ADD_FAILURE() << "no error";
  } catch (const RemlError& error) {
    EXPECT_NE(std::string(error.what()).find("did not converge in 2 iterations"), std::string::npos)
        << error.what();
  }
}

// The study fit: the pooled fit and each group's own, a group that cannot stand alone keeping
// its message; the same numbers on one thread, on three and on four (one group a thread: the
// pooled fit's information then comes from the groups' last passes, not from passes of its own).
TEST(RemlStudy, PooledAndOwnFitsOnAnyNumberOfThreads) {
  const std::vector<RemlGroupData> groups = {
      groupOf(5, kPooledFive), groupOf(6, kPooledSix),
      groupOf(3,
              {{1, 2, 1, 0}, {2, 1, 2, 0}, {1, 3, 3, 0}, {3, 1, 1, 0}, {2, 3, 5, 0}, {3, 2, 2, 0}}),
      groupOf(6, kGroupOfSixWithGaps)};
  RemlOptions one;
  RemlOptions three;
  three.threads = 3;
  const RemlStudyFit a = fitRemlStudy(groups, 1, one);
  const RemlStudyFit b = fitRemlStudy(groups, 1, three);
  ASSERT_EQ(a.groups.size(), 4u);
  EXPECT_EQ(a.pooled.groups, 4);
  EXPECT_TRUE(a.groups[0].fit && a.groups[1].fit && a.groups[3].fit);
  EXPECT_FALSE(a.groups[2].fit);
  EXPECT_NE(a.groups[2].failure.find("group 3 has too few"), std::string::npos)
      << a.groups[2].failure;
  // Group 4 alone is the worked group of 6.
  EXPECT_NEAR(a.groups[3].fit->logLikelihood, -22.7888581953, 1e-7);
  EXPECT_EQ(a.pooled.logLikelihood, b.pooled.logLikelihood);
  for (std::size_t k = 0; k < a.pooled.components.size(); ++k)
    EXPECT_EQ(a.pooled.components[k].estimate, b.pooled.components[k].estimate);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (a.groups[g].fit) {
      EXPECT_EQ(a.groups[g].fit->logLikelihood, b.groups[g].fit->logLikelihood);
    }
  }
  RemlOptions four;
  four.threads = 4;
  const RemlStudyFit c = fitRemlStudy(groups, 1, four);
  for (const RemlStudyFit* other : {&b, &c})
    for (std::size_t k = 0; k < a.pooled.components.size(); ++k) {
      const RemlComponentEstimate& x = a.pooled.components[k];
      const RemlComponentEstimate& y = other->pooled.components[k];
      EXPECT_EQ(x.estimate, y.estimate);
      ASSERT_EQ(x.standardError.has_value(), y.standardError.has_value());
      if (x.standardError) {
        EXPECT_EQ(*x.standardError, *y.standardError);
      }
      ASSERT_EQ(x.p.has_value(), y.p.has_value());
      if (x.p) {
        EXPECT_EQ(*x.statistic, *y.statistic);
        EXPECT_EQ(*x.p, *y.p);
      }
    }
}

}  // namespace
}  // namespace kolvan
