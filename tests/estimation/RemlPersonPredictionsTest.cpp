// The predictions of each person's effects under the likelihood model, G Z'P y. The worked
// cases' numbers are printed by `tests/estimation/reml_reference.py predictions`, which builds V,
// P and Z of the group entry by entry.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

#include "estimation/RemlPersonPredictions.h"

namespace kolvan {
namespace {

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();
using Cells = std::vector<std::tuple<int, int, double, double>>;

RemlGroupData groupOf(int persons, const Cells& cells, double unit = 1.0) {
  RemlGroupData group;
  group.persons = persons;
  for (const auto& [actor, partner, first, second] : cells) {
    RemlRating rating;
    rating.actor = actor;
    rating.partner = partner;
    if (!std::isnan(first)) rating.values[0] = unit * first;
    if (!std::isnan(second)) rating.values[1] = unit * second;
    group.ratings.push_back(rating);
  }
  return group;
}

// (actor, partner, actor-partner, relationship, reciprocity) as the covariances.
struct OneVariable {
  RemlCovarianceMatrix person{};
  RemlCovarianceMatrix relationship{};
};
OneVariable componentsOf(double actor, double partner, double actorPartner, double relationship,
                         double reciprocity) {
  OneVariable c;
  c.person[0] = {actor, actorPartner, 0, 0};
  c.person[1] = {actorPartner, partner, 0, 0};
  c.relationship[0] = {relationship, reciprocity, 0, 0};
  c.relationship[1] = {reciprocity, relationship, 0, 0};
  return c;
}

const Cells kGroupOfFour = {{1, 2, 3.4, 0}, {1, 3, 5.7, 0}, {1, 4, 5.8, 0}, {2, 1, 5.4, 0},
                            {2, 3, 5.0, 0}, {2, 4, 8.6, 0}, {3, 1, 1.1, 0}, {3, 2, -0.8, 0},
                            {3, 4, 6.9, 0}, {4, 1, 3.0, 0}, {4, 2, 5.4, 0}, {4, 3, 5.5, 0}};
// Without the dyad of 2 and 4 and without the rating of 1 by 3.
const Cells kGroupOfFourWithGaps = {{1, 2, 3.4, 0}, {1, 3, 5.7, 0}, {1, 4, 5.8, 0},
                                    {2, 1, 5.4, 0}, {2, 3, 5.0, 0}, {3, 2, -0.8, 0},
                                    {3, 4, 6.9, 0}, {4, 1, 3.0, 0}, {4, 3, 5.5, 0}};
const Cells kPairOfSixWithGaps = {
    {1, 2, 4.8, 4.1},      {1, 3, 2.7, 1.5},      {1, 4, 7.5, 4.2},      {1, 5, 2.3, 1.4},
    {1, 6, 7.4, 6.8},      {2, 1, 8.9, 4.0},      {2, 3, 9.5, 2.7},      {2, 4, 9.5, 2.2},
    {2, 5, 3.1, kMissing}, {2, 6, 6.3, 5.6},      {3, 1, 5.3, 1.7},      {3, 2, 8.3, 5.8},
    {3, 4, 10.3, 5.4},     {3, 5, 5.0, kMissing}, {3, 6, 7.8, 5.6},      {4, 1, kMissing, 1.7},
    {4, 2, 7.0, 0.7},      {4, 3, 6.8, 0.2},      {4, 5, 2.9, 0.5},      {4, 6, 7.9, 4.9},
    {5, 1, 0.1, 0.9},      {5, 2, kMissing, 4.3}, {5, 3, 2.3, kMissing}, {5, 4, 2.0, kMissing},
    {5, 6, 1.0, 1.3},      {6, 1, kMissing, 5.4}, {6, 2, 5.2, 3.3},      {6, 3, 6.5, 5.0},
    {6, 4, 7.5, 5.3},      {6, 5, 4.4, 2.1}};

void expectPredictions(const std::vector<RemlPersonEffects>& actual,
                       const std::vector<std::vector<double>>& expected, double unit = 1.0) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    for (std::size_t e = 0; e < expected[i].size(); ++e)
      EXPECT_NEAR(actual[i][e], unit * expected[i][e], 1e-9 * unit) << "person " << i + 1;
}

TEST(RemlPersonPredictions, AgreeWithTheDenseComputation) {
  const OneVariable c = componentsOf(2.0, 1.5, 0.6, 3.0, 1.2);
  expectPredictions(predictPersonEffects(groupOf(4, kGroupOfFour), 1, c.person, c.relationship),
                    {{0.1153028693, -0.8269394261},
                     {1.0196599362, -0.9460680128},
                     {-1.4428267800, 0.2014346440},
                     {0.3078639745, 1.5715727949}});
  expectPredictions(
      predictPersonEffects(groupOf(4, kGroupOfFourWithGaps), 1, c.person, c.relationship),
      {{0.4007415416, -0.0865448833},
       {0.4695731235, -1.4716137964},
       {-0.6190268614, 0.5047724761},
       {-0.2512878037, 1.0533862036}});
  // An effect on the boundary (variance 0) is predicted as exactly 0.
  const OneVariable noActor = componentsOf(0.0, 1.5, 0.0, 3.0, 1.2);
  const auto partnersOnly = predictPersonEffects(groupOf(4, kGroupOfFourWithGaps), 1,
                                                 noActor.person, noActor.relationship);
  expectPredictions(partnersOnly,
                    {{0, -0.2072866877}, {0, -1.7810008666}, {0, 0.8182014645}, {0, 1.1700860899}});
  for (const RemlPersonEffects& person : partnersOnly) EXPECT_EQ(person[0], 0.0);
}

TEST(RemlPersonPredictions, APairOfVariablesWithGapsAgreesWithTheDenseComputation) {
  // (a1, b1, a2, b2) and (g1(i,j), g1(j,i), g2(i,j), g2(j,i)) of the reference script.
  const RemlCovarianceMatrix person = {
      {{2.0, 0.6, 1.0, 0.3}, {0.6, 1.5, 0.2, 0.7}, {1.0, 0.2, 1.8, 0.5}, {0.3, 0.7, 0.5, 1.2}}};
  const RemlCovarianceMatrix relationship = {
      {{3.0, 1.2, 1.0, 0.5}, {1.2, 3.0, 0.5, 1.0}, {1.0, 0.5, 2.5, 0.8}, {0.5, 1.0, 0.8, 2.5}}};
  expectPredictions(predictPersonEffects(groupOf(6, kPairOfSixWithGaps), 2, person, relationship),
                    {{-0.4996476173, -0.1638082679, 0.2804343328, -0.2293473002},
                     {1.4386368265, 0.2068167447, 0.2731866187, 0.3534450934},
                     {1.3792149847, 0.1123161381, 0.8199123470, -0.5598994759},
                     {0.5349933260, 1.3528427963, -1.1667467288, 0.2842161242},
                     {-3.3458026081, -1.9815739226, -1.2399915495, -1.1773741157},
                     {0.4926050883, 0.4734065116, 1.0332049799, 1.3289596743}});
}

// The moment effects of a complete group: alpha = (n-1)^2/(n(n-2)) (row mean - mean) +
// (n-1)/(n(n-2)) (column mean - mean), beta the same with rows and columns swapped.
std::vector<std::array<double, 2>> momentEffects(int n, const Cells& cells) {
  std::vector<double> rows(std::size_t(n), 0.0), columns(std::size_t(n), 0.0);
  double mean = 0.0;
  for (const auto& [actor, partner, value, unused] : cells) {
    rows[std::size_t(actor - 1)] += value / (n - 1);
    columns[std::size_t(partner - 1)] += value / (n - 1);
    mean += value / (n * (n - 1));
  }
  const double own = double(n - 1) * (n - 1) / (n * (n - 2));
  const double other = double(n - 1) / (n * (n - 2));
  std::vector<std::array<double, 2>> effects;
  for (std::size_t i = 0; i < std::size_t(n); ++i)
    effects.push_back({own * (rows[i] - mean) + other * (columns[i] - mean),
                       other * (rows[i] - mean) + own * (columns[i] - mean)});
  return effects;
}

// On a complete group the predictions shrink the moment effects by one 2 x 2 matrix for every
// person (the row and column means are all the data say of a person). With actor 2, partner 1.5,
// relationship 3 and the covariances 0, in a group of 4 (the reference script's least squares
// fit of its predictions on the moment effects): a = 28/43 alpha - 4/43 beta,
// b = -3/43 alpha + 25/43 beta. As the relationship variance goes to 0 the shrinkage vanishes.
TEST(RemlPersonPredictions, OnACompleteGroupTheyShrinkTheMomentEffects) {
  const auto moments = momentEffects(4, kGroupOfFour);
  const OneVariable c = componentsOf(2.0, 1.5, 0.0, 3.0, 0.0);
  const auto predicted =
      predictPersonEffects(groupOf(4, kGroupOfFour), 1, c.person, c.relationship);
  const OneVariable exact = componentsOf(2.0, 1.5, 0.6, 1e-6, 0.0);
  const auto limit =
      predictPersonEffects(groupOf(4, kGroupOfFour), 1, exact.person, exact.relationship);
  for (std::size_t i = 0; i < 4; ++i) {
    const auto [alpha, beta] = moments[i];
    EXPECT_NEAR(predicted[i][0], 28.0 / 43 * alpha - 4.0 / 43 * beta, 1e-12);
    EXPECT_NEAR(predicted[i][1], -3.0 / 43 * alpha + 25.0 / 43 * beta, 1e-12);
    EXPECT_NEAR(limit[i][0], alpha, 1e-5);
    EXPECT_NEAR(limit[i][1], beta, 1e-5);
  }
}

// Scores times c: components times c^2, predictions times c.
TEST(RemlPersonPredictions, ScaleWithTheUnitOfTheScores) {
  for (const double unit : {1e-3, 1e4}) {
    SCOPED_TRACE(unit);
    const OneVariable c = componentsOf(2.0 * unit * unit, 1.5 * unit * unit, 0.6 * unit * unit,
                                       3.0 * unit * unit, 1.2 * unit * unit);
    expectPredictions(
        predictPersonEffects(groupOf(4, kGroupOfFourWithGaps, unit), 1, c.person, c.relationship),
        {{0.4007415416, -0.0865448833},
         {0.4695731235, -1.4716137964},
         {-0.6190268614, 0.5047724761},
         {-0.2512878037, 1.0533862036}},
        unit);
  }
}

TEST(RemlPersonPredictions, ComponentsOutsideTheModelAreRefused) {
  const RemlGroupData group = groupOf(4, kGroupOfFour);
  const OneVariable singular = componentsOf(2.0, 1.5, 0.6, 1.0, 1.0);  // reciprocity 1
  EXPECT_THROW(predictPersonEffects(group, 1, singular.person, singular.relationship), RemlError);
  const OneVariable indefinite = componentsOf(1.0, 1.0, 2.0, 3.0, 0.0);  // correlation 2
  EXPECT_THROW(predictPersonEffects(group, 1, indefinite.person, indefinite.relationship),
               RemlError);
  RemlGroupData outside = group;
  outside.ratings.push_back(RemlRating{5, 1, {1.0, std::nullopt}});
  const OneVariable c = componentsOf(2.0, 1.5, 0.6, 3.0, 1.2);
  EXPECT_THROW(predictPersonEffects(outside, 1, c.person, c.relationship), RemlError);
  // No person variance at all: every prediction is 0.
  const OneVariable none = componentsOf(0.0, 0.0, 0.0, 3.0, 1.2);
  for (const RemlPersonEffects& person :
       predictPersonEffects(group, 1, none.person, none.relationship))
    EXPECT_EQ(person, (RemlPersonEffects{}));
}

}  // namespace
}  // namespace kolvan
