/*
 * Checks an assumed population, lays out the designs to be tried on it, and picks a recommended
 * design from the finished results. The true value of each component is derived from the
 * population's variances and correlations, so populationFault should have returned an empty text
 * before planComponents takes their square roots. recommendDesigns comes last: it reads the powers
 * by component and test position, which relies on every design result keeping the order of the
 * component list and of the request's tests.
 */
#include "model/StudyPlan.h"

#include <charconv>
#include <cmath>

namespace kolvan {

const char* planTestName(PlanTest test) {
  switch (test) {
    case PlanTest::AcrossGroups: return "across-groups";
    case PlanTest::Jackknife: return "jackknife";
    case PlanTest::LashleyBond: return "lashley-bond";
    case PlanTest::Reml: return "reml";
  }
  // Reached only by a value outside the enumerators, since each of them returns above.
  return "";
}

const char* planEstimatorName(PlanEstimator estimator) {
  switch (estimator) {
    case PlanEstimator::Moments: return "moments";
    case PlanEstimator::Reml: return "reml";
  }
  return "";
}

// Zero is let through separately because it lies below the lower bound; a NaN fails every
// comparison and is refused.
bool isPlanVariance(double value) {
  return value == 0.0 || (value >= kSmallestPlanVariance && value <= kLargestPlanVariance);
}

namespace {

std::string shortestText(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

bool isCorrelation(double value) { return value >= -1.0 && value <= 1.0; }

}  // namespace

// Returns the first fault found, so a population with several shows one at a time. The count is
// checked first, and the variable's number is named only when there are two.
std::string populationFault(const Population& population) {
  const std::size_t count = population.variables.size();
  if (count < 1 || count > kMaxPlanVariables) return "a plan has one or two variables";
  for (std::size_t v = 0; v < count; ++v) {
    const PopulationVariable& p = population.variables[v];
    const std::string of = count > 1 ? " of variable " + std::to_string(v + 1) : "";
    const struct {
      const char* name;
      double value;
    } variances[] = {{"actor variance", p.actorVariance},
                     {"partner variance", p.partnerVariance},
                     {"relationship variance", p.relationshipVariance},
                     {"group-mean variance", p.groupMeanVariance}};
    for (const auto& variance : variances)
      if (!isPlanVariance(variance.value))
        return std::string("the ") + variance.name + of + " is " + shortestText(variance.value) +
               ": a variance must be " + kPlanVarianceRange;
    if (!isCorrelation(p.actorPartnerCorrelation) || !isCorrelation(p.reciprocityCorrelation))
      return "a correlation" + of + " is not from -1 to 1";
  }
  // Checked for a single variable as well, where the default zeros pass.
  const CrossCorrelations& r = population.cross;
  for (const double value : {r.actorActor, r.partnerPartner, r.actorPartner, r.partnerActor,
                             r.relationshipIntra, r.relationshipInter})
    if (!isCorrelation(value)) return "a correlation between the variables is not from -1 to 1";
  // Written as a negated range so that a NaN rate is refused too.
  if (!(population.missingRate >= 0.0 && population.missingRate <= 0.5))
    return "the missing rate " + shortestText(population.missingRate) + " is not from 0 to 0.5";
  if (population.scale && population.scale->low >= population.scale->high)
    return "the scale's low end is not below its high end";
  return {};
}

// The order fixes the positions that doesDesign divides among shards: groups 5 and 10 with sizes 4
// and 6 give 5x4, 5x6, 10x4, 10x6, and shard 1 of 2 does positions 0 and 2.
std::vector<PlanDesign> PlanRequest::grid() const {
  std::vector<PlanDesign> designs;
  for (const int groups : groupCounts)
    for (const int persons : groupSizes) designs.push_back({groups, persons});
  return designs;
}

std::vector<PlanComponent> planComponents(const Population& population) {
  std::vector<PlanComponent> components;
  const int count = static_cast<int>(population.variables.size());
  for (int v = 1; v <= count; ++v) {
    const PopulationVariable& p = population.variables[static_cast<std::size_t>(v - 1)];
    const std::string suffix = count > 1 ? " (" + std::to_string(v) + ")" : "";
    // Correlation times the root of the product of the variances: 0.5 with variances 4 and 9 gives
    // 3.
    const double actorPartner =
        p.actorPartnerCorrelation * std::sqrt(p.actorVariance * p.partnerVariance);
    components.push_back({"actor variance" + suffix, true, p.actorVariance, kActor, v, v});
    components.push_back({"partner variance" + suffix, true, p.partnerVariance, kPartner, v, v});
    components.push_back(
        {"relationship variance" + suffix, true, p.relationshipVariance, kRelationship, v, v});
    components.push_back(
        {"actor-partner covariance" + suffix, false, actorPartner, kActorPartner, v, v});
    // Both relationship effects of a dyad have the same variance, so the correlation multiplies it
    // directly, without a root.
    components.push_back({"dyadic reciprocity covariance" + suffix, false,
                          p.reciprocityCorrelation * p.relationshipVariance, kDyadicReciprocity,
                          v, v});
  }
  if (count == 2) {
    const PopulationVariable& one = population.variables[0];
    const PopulationVariable& two = population.variables[1];
    const CrossCorrelations& r = population.cross;
    auto covariance = [](double correlation, double variance1, double variance2) {
      return correlation * std::sqrt(variance1 * variance2);
    };
    components.push_back({"actor-actor covariance (1,2)", false,
                          covariance(r.actorActor, one.actorVariance, two.actorVariance), kActor,
                          2, 1});
    components.push_back({"partner-partner covariance (1,2)", false,
                          covariance(r.partnerPartner, one.partnerVariance, two.partnerVariance),
                          kPartner, 2, 1});
    // The engine keeps actor on row and partner on column.
    components.push_back({"actor-partner covariance (1,2)", false,
                          covariance(r.actorPartner, one.actorVariance, two.partnerVariance),
                          kActorPartner, 1, 2});
    // Row 2 is the actor's variable and column 1 the partner's, the mirror cell of the entry
    // before.
    components.push_back({"partner-actor covariance (1,2)", false,
                          covariance(r.partnerActor, one.partnerVariance, two.actorVariance),
                          kActorPartner, 2, 1});
    components.push_back(
        {"intrapersonal relationship covariance (1,2)", false,
         covariance(r.relationshipIntra, one.relationshipVariance, two.relationshipVariance),
         kRelationship, 2, 1});
    components.push_back(
        {"interpersonal relationship covariance (1,2)", false,
         covariance(r.relationshipInter, one.relationshipVariance, two.relationshipVariance),
         kDyadicReciprocity, 2, 1});
  }
  return components;
}

// Gives one entry per component and test, components outer, even when no design reaches the
// target. Only the designs present are compared, so a shard's results yield the best of that
// shard.
void recommendDesigns(PlanResults& results) {
  results.recommendations.clear();
  const std::vector<PlanTest>& tests = results.request.tests;
  for (std::size_t c = 0; c < results.components.size(); ++c) {
    for (std::size_t t = 0; t < tests.size(); ++t) {
      PlanRecommendation recommendation{static_cast<int>(c), tests[t], std::nullopt, std::nullopt};
      for (const PlanDesignResult& result : results.designs) {
        const std::optional<double>& power = result.components[c].tests[t].power;
        // An empty power means the test does not apply to the design; a power equal to the target
        // is enough.
        if (!power || *power < results.request.targetPower) continue;
        const PlanDesign& design = result.design;
        const auto size = [](const PlanDesign& d) { return long(d.groups) * d.persons; };
        // Fewest persons wins, then fewest groups: 10 groups of 6 and 6 groups of 10 both need 60
        // persons, so the 6 groups are taken.
        if (!recommendation.design || size(design) < size(*recommendation.design) ||
            (size(design) == size(*recommendation.design) &&
             design.groups < recommendation.design->groups)) {
          recommendation.design = design;
          recommendation.power = power;
        }
      }
      results.recommendations.push_back(recommendation);
    }
  }
}

}  // namespace kolvan
