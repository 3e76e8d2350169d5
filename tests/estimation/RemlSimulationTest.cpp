// Seeded studies drawn from known components: the pooled likelihood estimates are within Monte
// Carlo error of the truth, on complete data (where they also agree with the moment estimates)
// and with 10 percent of the ratings missing at random.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "estimation/IncompleteGroup.h"
#include "estimation/RemlFit.h"
#include "input/SimulatedGroups.h"

namespace kolvan {
namespace {

// The order here is the meaning of index k everywhere below: truth(), the values array in
// simulate() and both tables of Studies follow it, so a change of order has to be made in all of
// them together.
constexpr RemlComponentKind kKinds[5] = {
    RemlComponentKind::ActorVariance, RemlComponentKind::PartnerVariance,
    RemlComponentKind::ActorPartnerCovariance, RemlComponentKind::RelationshipVariance,
    RemlComponentKind::ReciprocityCovariance};

Population population(double missingRate) {
  PopulationVariable v;
  v.actorVariance = 1.0;
  v.partnerVariance = 1.5;
  v.relationshipVariance = 2.0;
  // Given as correlations, while the fit reports covariances; truth() makes the conversion.
  v.actorPartnerCorrelation = 0.4;
  v.reciprocityCorrelation = 0.3;
  v.groupMeanVariance = 0.5;
  Population p;
  p.variables = {v};
  p.missingRate = missingRate;
  return p;
}

// A covariance is the correlation times the root of the product of the two variances: 0.4 *
// sqrt(1.0 * 1.5) is about 0.49. Both directions of a dyad share the relationship variance 2.0, so
// reciprocity is 0.3 * 2.0 = 0.6. These numbers must be kept in step with population().
std::vector<double> truth() { return {1.0, 1.5, 0.4 * std::sqrt(1.5), 2.0, 0.3 * 2.0}; }

// Row s of both tables comes from the same drawn study, which lets the estimates be compared study
// by study and not only in the mean.
struct Studies {
  std::vector<std::vector<double>> reml;     // per study, the five components
  std::vector<std::vector<double>> moments;  // the groups' moment estimates averaged
};

Studies simulate(double missingRate, int studies, int groups, int persons) {
  const PopulationSampler sampler(population(missingRate));
  auto data = std::make_unique<RoundRobinData>();
  MissingCells missing;
  RemlOptions options;
  // Only the estimates are read below, so the tests would be wasted work in every fit.
  options.likelihoodRatioTests = false;
  Studies result;
  for (int s = 0; s < studies; ++s) {
    // One engine per study, chosen by s; the groups of a study draw from it in turn, so their
    // order is part of the result.
    PlanEngine engine = replicationEngine(2027, PlanDesign{groups, persons}, s);
    std::vector<RemlGroupData> study;
    std::vector<double> moments(5, 0.0);
    for (int g = 0; g < groups; ++g) {
      sampler.drawGroup(engine, persons, *data, missing);
      RemlGroupData group{persons, {}};
      RatingTable table(persons);
      for (int i = 1; i <= persons; ++i)
        for (int j = 1; j <= persons; ++j) {
          // Nobody rates themselves, and a missing rating is left out of both inputs. The list and
          // the table therefore hold the same scores, and the two estimators differ only in
          // method.
          if (i == j || missing.isMissing(i, j)) continue;
          RemlRating rating;
          rating.actor = i;
          rating.partner = j;
          rating.values[0] = data->scores(i, j, 1);
          group.ratings.push_back(rating);
          table(i, j) = data->scores(i, j, 1);
        }
      study.push_back(group);
      const IncompleteGroupComponents c = estimateIncompleteGroup({table}, 1).components;
      const double values[5] = {c.actorActor(1, 1), c.partnerPartner(1, 1), c.actorPartner(1, 1),
                                c.relationshipIntra(1, 1), c.relationshipInter(1, 1)};
      // Every group has the same number of persons, so a plain average with weight 1 / groups is
      // enough.
      for (int k = 0; k < 5; ++k) moments[std::size_t(k)] += values[k] / groups;
    }
    const RemlFitResult fit = fitRemlPooled(study, 1, options);
    std::vector<double> estimates;
    for (const RemlComponentKind kind : kKinds) estimates.push_back(fit.component(kind).estimate);
    result.reml.push_back(estimates);
    result.moments.push_back(moments);
  }
  return result;
}

// Mean and Monte Carlo standard error of component k.
std::pair<double, double> meanAndError(const std::vector<std::vector<double>>& values,
                                       std::size_t k) {
  double sum = 0.0;
  for (const auto& v : values) sum += v[k];
  const double mean = sum / double(values.size());
  double squares = 0.0;
  for (const auto& v : values) squares += (v[k] - mean) * (v[k] - mean);
  // The sample variance over n - 1, divided by n again for the mean, so at least two studies are
  // needed. With 100 studies the error is a tenth of the spread between studies.
  return {mean, std::sqrt(squares / double(values.size() - 1) / double(values.size()))};
}

TEST(RemlSimulation, CompleteStudiesMatchTheTruthAndTheMomentEstimates) {
  const Studies studies = simulate(0.0, 100, 8, 8);
  const std::vector<double> expected = truth();
  for (std::size_t k = 0; k < 5; ++k) {
    SCOPED_TRACE(remlComponentName(kKinds[k]));
    const auto [mean, error] = meanAndError(studies.reml, k);
    EXPECT_NEAR(mean, expected[k], 4.0 * error);
    // Complete groups of one size: the likelihood estimates are the moment estimates unless a
    // variance reaches 0.
    const auto [momentMean, momentError] = meanAndError(studies.moments, k);
    // One standard error is enough here, against four for the truth, because both means come from
    // the same draws and share their sampling noise.
    EXPECT_NEAR(mean, momentMean, momentError);
  }
  int agreeing = 0;
  for (std::size_t s = 0; s < studies.reml.size(); ++s) {
    bool same = true;
    for (std::size_t k = 0; k < 5; ++k)
      same = same && std::abs(studies.reml[s][k] - studies.moments[s][k]) < 1e-4;
    agreeing += same ? 1 : 0;
  }
  // A study counts only if all five components agree within 1e-4. Up to 10 of the 100 may differ,
  // which leaves room for those where a variance reaches 0.
  EXPECT_GE(agreeing, 90);
}

TEST(RemlSimulation, WithRatingsMissingTheMeanEstimatesMatchTheTruth) {
  // Of the 8 * 7 = 56 ratings in a group, between five and six are missing on average. The moment
  // estimates are not compared, since their agreement with the likelihood rests on complete
  // groups.
  const Studies studies = simulate(0.10, 100, 8, 8);
  const std::vector<double> expected = truth();
  for (std::size_t k = 0; k < 5; ++k) {
    SCOPED_TRACE(remlComponentName(kKinds[k]));
    const auto [mean, error] = meanAndError(studies.reml, k);
    EXPECT_NEAR(mean, expected[k], 4.0 * error);
  }
}

}  // namespace
}  // namespace kolvan
