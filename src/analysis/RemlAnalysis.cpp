/*
 * Turns the observed ratings of a study into restricted maximum likelihood records, one fit per
 * variable and, on request, one per pair of variables. For each fit the groups are first reduced
 * to the persons that can be fitted, the groups with data go together to fitRemlStudy, and its
 * outcomes are matched back to the groups by position. A fit of one variable then predicts person
 * effects from the pooled covariances and correlates them with self ratings and personality
 * values. The predictions must be stored before the correlations are formed, and both must be done
 * before the group records are moved into the results. A group that is left out still yields a
 * record with the reason.
 */
#include "analysis/RemlAnalysis.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "estimation/RemlFit.h"
#include "estimation/RemlPersonPredictions.h"
#include "numeric/StudentT.h"

namespace kolvan {

namespace {

// The 97.5 percent point of the standard normal distribution.
constexpr double kNormalQuantile = 1.959963984540054;

// One group of a fit: its persons as the fit takes them, and its data when it is in the fits.
struct FitGroup {
  // Borrowed from the observed study, which has to outlive this object; correlateWithPredictions
  // goes back to it for self ratings and personality values.
  const ObservedGroup* group = nullptr;
  RemlFitRecord record;
  // Empty when the group is left out of the fits; the later steps test this to pass over the
  // group.
  std::optional<RemlGroupData> data;
  // Filled in step with record.personRatings, so index i means the same person in both.
  std::vector<std::size_t> kept;  // the fit's person i + 1 is the group's person kept[i]
};

// For a pair, a rating with only one of the two values observed still counts.
bool hasValue(const ObservedRating& rating, const std::vector<int>& variables) {
  for (const int v : variables)
    if (rating.values[static_cast<std::size_t>(v)]) return true;
  return false;
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

std::string fitName(const std::vector<std::string>& names, const std::vector<int>& variables) {
  if (variables.size() == 1) return quoted(names[static_cast<std::size_t>(variables[0])]);
  return "the pair " + quoted(names[static_cast<std::size_t>(variables[0])]) + " and " +
         quoted(names[static_cast<std::size_t>(variables[1])]);
}

// The persons who give and receive a rating (until none is left out for want of one), their
// counts, and the group's data for the fit when it can take part.
FitGroup prepareGroup(const ObservedGroup& group, const std::vector<int>& variables,
                      const std::vector<std::string>& names) {
  FitGroup fit;
  fit.group = &group;
  RemlFitRecord& record = fit.record;
  record.group = group.number;
  record.groupIdentifier = group.identifier;
  record.shownGroupIdentifier = group.shownIdentifier;
  record.variable = names[static_cast<std::size_t>(variables[0])];
  if (variables.size() > 1) record.otherVariable = names[static_cast<std::size_t>(variables[1])];
  const std::size_t n = group.persons.size();
  std::vector<char> kept(n, 1);
  std::vector<int> given(n), received(n);
  std::vector<int> givenInAll, receivedInAll;
  // Leaving out a person also takes away the ratings others exchanged with them, so the counts are
  // redone until a pass removes nobody. Say A and B rate each other, A rates C, C rates only D,
  // and D rates nobody: the first pass drops D, the second finds C giving nothing and drops C, and
  // the third changes nothing.
  for (bool changed = true; changed;) {
    std::fill(given.begin(), given.end(), 0);
    std::fill(received.begin(), received.end(), 0);
    for (const ObservedRating& rating : group.ratings) {
      const auto a = static_cast<std::size_t>(rating.actor);
      const auto p = static_cast<std::size_t>(rating.partner);
      if (!kept[a] || !kept[p] || !hasValue(rating, variables)) continue;
      ++given[a];
      ++received[p];
    }
    // Only the first pass counts with everyone still in. A person who is left out is shown with
    // these totals, because their counts in the last pass are 0.
    if (givenInAll.empty()) {
      givenInAll = given;
      receivedInAll = received;
    }
    changed = false;
    for (std::size_t i = 0; i < n; ++i)
      if (kept[i] && (given[i] == 0 || received[i] == 0)) {
        kept[i] = 0;
        changed = true;
      }
  }
  // The person's number in the fit, counted from 1; 0 marks a person left out, whose ratings are
  // skipped below.
  std::vector<int> number(n, 0);
  int persons = 0;
  for (std::size_t i = 0; i < n; ++i) {
    RemlPersonRatings counts{
        group.persons[i], group.shownPersons[i], given[i], received[i], {}, {}};
    // The counts of a kept person come from the last pass, so they cover only ratings exchanged
    // with other kept persons.
    if (kept[i]) {
      number[i] = ++persons;
      fit.kept.push_back(i);
      record.personRatings.push_back(std::move(counts));
    } else {
      counts.given = givenInAll[i];
      counts.received = receivedInAll[i];
      record.leftOutPersons.push_back(std::move(counts));
    }
  }
  record.persons = persons;
  RemlGroupData data{persons, {}};
  std::vector<int> values(variables.size(), 0);
  for (const ObservedRating& rating : group.ratings) {
    const int actor = number[static_cast<std::size_t>(rating.actor)];
    const int partner = number[static_cast<std::size_t>(rating.partner)];
    if (actor == 0 || partner == 0 || !hasValue(rating, variables)) continue;
    RemlRating fitted;
    fitted.actor = actor;
    fitted.partner = partner;
    for (std::size_t q = 0; q < variables.size(); ++q) {
      fitted.values[q] = rating.values[static_cast<std::size_t>(variables[q])];
      // Single values are counted, not ratings: in a pair's fit a rating with both values observed
      // adds 2 to record.ratings, and one with a single value adds 1.
      if (fitted.values[q]) {
        ++values[q];
        ++record.ratings;
      }
    }
    data.ratings.push_back(fitted);
  }
  // Returning before fit.data is set is what keeps the group out of the fits; the record keeps the
  // counts gathered so far.
  if (persons < 2) {
    record.inPooledFit = false;
    record.failure = "fewer than 2 persons give and receive a rating";
    return fit;
  }
  // hasValue lets a rating of either variable through, so a pair's group can arrive here with
  // enough persons and yet no value at all of one variable.
  for (std::size_t q = 0; q < variables.size(); ++q)
    if (values[q] == 0) {
      record.inPooledFit = false;
      record.failure = "no observed rating of " + quoted(names[std::size_t(variables[q])]);
      return fit;
    }
  fit.data = std::move(data);
  return fit;
}

// "group 3" of the fit's messages as the group's identifier ("group 'B'").
std::string withGroupNames(const std::string& message, const std::vector<std::string>& names) {
  std::string text;
  std::size_t i = 0;
  while (i < message.size()) {
    // The fit counts its groups from 1 in the order they were handed over, so with the names A, B
    // and C "group 2" becomes "group 'B'", while "group 7" is copied as it stands.
    if (message.compare(i, 6, "group ") == 0 && i + 6 < message.size() &&
        std::isdigit(static_cast<unsigned char>(message[i + 6]))) {
      std::size_t j = i + 6;
      std::size_t k = 0;
      // Reading stops once k exceeds the number of names. A long run of digits therefore cannot
      // overflow k, and the range test below then leaves the text unchanged.
      while (j < message.size() && std::isdigit(static_cast<unsigned char>(message[j])) &&
             k <= names.size())
        k = 10 * k + static_cast<std::size_t>(message[j++] - '0');
      if (k >= 1 && k <= names.size()) {
        text += "group " + quoted(names[k - 1]);
        i = j;
        continue;
      }
    }
    text += message[i++];
  }
  return text;
}

// Two kinds share the text "actor_partner_covariance": the one within a variable and the one
// across a pair. The otherVariable of the component record, filled only for a pair, tells them
// apart. Names of covariances must keep their ending, because correlationName cuts it off.
const char* componentName(RemlComponentKind kind) {
  switch (kind) {
    case RemlComponentKind::ActorVariance: return "actor_variance";
    case RemlComponentKind::PartnerVariance: return "partner_variance";
    case RemlComponentKind::ActorPartnerCovariance: return "actor_partner_covariance";
    case RemlComponentKind::RelationshipVariance: return "relationship_variance";
    case RemlComponentKind::ReciprocityCovariance: return "relationship_covariance";
    case RemlComponentKind::ActorActorCovariance: return "actor_actor_covariance";
    case RemlComponentKind::PartnerPartnerCovariance: return "partner_partner_covariance";
    case RemlComponentKind::CrossActorPartnerCovariance: return "actor_partner_covariance";
    case RemlComponentKind::PartnerActorCovariance: return "partner_actor_covariance";
    case RemlComponentKind::IntrapersonalCovariance: return "intrapersonal_relationship_covariance";
    case RemlComponentKind::InterpersonalCovariance: return "interpersonal_relationship_covariance";
  }
  return "";
}

// Swaps the ending, so "actor_partner_covariance" becomes "actor_partner_correlation". The kind
// has to be a covariance: with "actor_variance" the cut would fall inside the first word and give
// "actocorrelation".
std::string correlationName(RemlComponentKind kind) {
  std::string name = componentName(kind);
  return name.substr(0, name.size() - std::string("covariance").size()) + "correlation";
}

// The fit's components (one variable: its own; a pair: those between its variables), each
// followed in the record order by the correlations.
void addComponents(const RemlFitResult& fit, const RemlFitRecord& record, bool pair,
                   std::vector<RemlComponentRecord>& components) {
  // Carries over which group and variables a component belongs to. The pooled record never has its
  // group set, so pooled components show the default group.
  const auto base = [&] {
    RemlComponentRecord c;
    c.group = record.group;
    c.variable = record.variable;
    c.otherVariable = record.otherVariable;
    return c;
  };
  for (const RemlComponentEstimate& e : fit.components) {
    // Variable 0 marks an entry between the two variables of a pair. A pair's fit keeps only those
    // entries, and a single variable's fit keeps only the others.
    if ((e.variable == 0) != pair) continue;
    RemlComponentRecord c = base();
    c.component = componentName(e.kind);
    c.estimate = e.estimate;
    c.standardError = e.standardError;
    c.onBoundary = e.onBoundary;
    c.statistic =
        e.test == RemlTestKind::LikelihoodRatio ? RemlStatistic::LikelihoodRatio : RemlStatistic::Z;
    c.sides = e.test == RemlTestKind::TwoSidedWald ? TestSides::Two : TestSides::One;
    c.statisticValue = e.statistic;
    c.p = e.p;
    // Stays false when there is no p value, and a p of exactly 0.05 is not significant.
    c.significant = e.p && *e.p < 0.05;
    // An estimate of 0.50 with a standard error of 0.10 gives about 0.304 to 0.696. The limits are
    // not cut to the possible range, so the lower limit of a variance can be negative.
    if (e.standardError) {
      c.lower95 = e.estimate - kNormalQuantile * *e.standardError;
      c.upper95 = e.estimate + kNormalQuantile * *e.standardError;
    }
    c.undefinedReason = e.p ? std::string() : e.undefinedReason;
    components.push_back(std::move(c));
  }
  for (const RemlCorrelation& r : fit.correlations) {
    if ((r.variable == 0) != pair) continue;
    RemlComponentRecord c = base();
    c.component = correlationName(r.kind);
    c.estimate = r.value;
    c.standardError = r.standardError;
    // Values within 1e-6 of -1 or 1 count as on the boundary, since an exact comparison would miss
    // a correlation that rounding moved slightly.
    c.onBoundary = r.value && std::abs(*r.value) > 1.0 - 1e-6;
    c.statistic = RemlStatistic::None;
    // Relies on a standard error being present only together with a value, as r.value is read here
    // without a test.
    if (c.standardError) {
      c.lower95 = *r.value - kNormalQuantile * *r.standardError;
      c.upper95 = *r.value + kNormalQuantile * *r.standardError;
    }
    c.undefinedReason =
        r.value ? "a correlation is tested through its covariance" : r.undefinedReason;
    components.push_back(std::move(c));
  }
}

// Sums of products of a person's value x and a prediction y about their group's means.
struct ProductSums {
  int persons = 0;
  int groups = 0;
  double xx = 0.0, yy = 0.0, xy = 0.0;
  double xSquares = 0.0, ySquares = 0.0;  // about 0: the scale of the data for the guards
};

// Takes off the group's own means before adding to the sums, so differences between groups do not
// enter a pooled correlation. The sums are added to and not reset, which lets one object collect
// several groups. A group with fewer than two persons has no deviations and is not counted at all.
void addGroupSums(const std::vector<double>& x, const std::vector<double>& y, ProductSums& sums) {
  const std::size_t n = x.size();
  if (n < 2) return;
  double xMean = 0.0, yMean = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    xMean += x[i] / double(n);
    yMean += y[i] / double(n);
  }
  for (std::size_t i = 0; i < n; ++i) {
    sums.xx += (x[i] - xMean) * (x[i] - xMean);
    sums.yy += (y[i] - yMean) * (y[i] - yMean);
    sums.xy += (x[i] - xMean) * (y[i] - yMean);
    sums.xSquares += x[i] * x[i];
    sums.ySquares += y[i] * y[i];
  }
  sums.persons += static_cast<int>(n);
  ++sums.groups;
}

// Sums of squares within groups at or below this share of the sums of squares about 0 are taken
// for no variation (a guard of the data's own scale).
constexpr double kNoVariation = 1e-10;

void correlate(const ProductSums& sums, const std::string& effect, RemlPersonCorrelation& c) {
  c.persons = sums.persons;
  c.groups = sums.groups;
  // Each group mean costs one degree of freedom and the correlation one more: groups of 5 and 4
  // persons give 9 - 2 - 1 = 6. The floor of 0 covers sums without persons, which would give -1.
  c.degreesOfFreedom = std::max(sums.persons - sums.groups - 1, 0);
  if (sums.persons - sums.groups < 2) {
    c.undefinedReason = "too few persons have the value (persons - groups - 1 < 1)";
    return;
  }
  // Written as a negated "greater than" so that a NaN sum, or data that are all 0, also stops here
  // and does not reach the division below.
  if (!(sums.xx > kNoVariation * sums.xSquares)) {
    c.undefinedReason = "the values do not vary within the groups";
    return;
  }
  if (!(sums.yy > kNoVariation * sums.ySquares)) {
    c.undefinedReason = "the " + effect + " variance is 0 (every prediction is 0)";
    return;
  }
  // Rounding can carry the quotient slightly past 1; the clamp keeps 1 - r * r from going negative
  // under the square root below.
  const double r = std::clamp(sums.xy / std::sqrt(sums.xx * sums.yy), -1.0, 1.0);
  c.correlation = r;
  if (1.0 - r * r <= 1e-12) {
    c.undefinedReason = "a correlation of +-1 has no test";
    return;
  }
  // With r = 0.6 and 16 degrees of freedom this is 0.6 * sqrt(16 / 0.64) = 3.0.
  c.t = r * std::sqrt(c.degreesOfFreedom / (1.0 - r * r));
  c.p = twoTailedPValue(*c.t, c.degreesOfFreedom);
  // The statistic is withdrawn with the missing p value, so a record does not show a t without its
  // p; the correlation itself stays.
  if (!c.p) {
    c.t.reset();
    c.undefinedReason = "no test";
    return;
  }
  c.significant = *c.p < 0.05;
}

// One group's values of a measure (a self rating or a personality variable) for its kept persons.
using MeasureOf = std::optional<double> (*)(const ObservedGroup&, std::size_t person, int index);

// A person or variable beyond the stored values counts as having no value, so the caller needs no
// range checks of its own.
std::optional<double> selfRatingOf(const ObservedGroup& group, std::size_t person, int variable) {
  if (person >= group.selfRatings.size()) return std::nullopt;
  const auto& values = group.selfRatings[person];
  return std::size_t(variable) < values.size() ? values[std::size_t(variable)] : std::nullopt;
}

std::optional<double> personalityOf(const ObservedGroup& group, std::size_t person, int q) {
  if (person >= group.personality.size()) return std::nullopt;
  const auto& values = group.personality[person];
  return std::size_t(q) < values.size() ? values[std::size_t(q)] : std::nullopt;
}

// The correlations of the self ratings of the variable and of every personality variable with
// the predicted actor and partner effects, every group's and then the pooled one.
void correlateWithPredictions(const ObservedStudy& observed, int variable,
                              const std::vector<FitGroup>& groups,
                              std::vector<RemlPersonCorrelation>& correlations) {
  struct Measure {
    bool self;
    std::string name;
    MeasureOf value;
    int index;
  };
  std::vector<Measure> measures;
  const std::string& name = observed.variables[std::size_t(variable)];
  if (observed.selfRatings) measures.push_back({true, name, selfRatingOf, variable});
  for (std::size_t q = 0; q < observed.personalityVariables.size(); ++q)
    measures.push_back({false, observed.personalityVariables[q], personalityOf, int(q)});
  // These loops fix the order of the records: by measure, with the actor effects before the
  // partner effects.
  for (const Measure& measure : measures)
    for (const bool partner : {false, true}) {
      const std::string effect = partner ? "partner" : "actor";
      RemlPersonCorrelation base;
      base.variable = name;
      base.self = measure.self;
      base.measure = measure.name;
      base.partner = partner;
      ProductSums pooled;
      for (const FitGroup& fit : groups) {
        if (!fit.data) continue;
        std::vector<double> x, y;
        for (std::size_t i = 0; i < fit.kept.size(); ++i) {
          const RemlPersonRatings& person = fit.record.personRatings[i];
          const std::optional<double>& prediction =
              partner ? person.partnerPrediction : person.actorPrediction;
          const std::optional<double> value = measure.value(*fit.group, fit.kept[i], measure.index);
          // A person needs both the value and the prediction, so the number of persons can differ
          // from one measure to the next.
          if (!prediction || !value) continue;
          x.push_back(*value);
          y.push_back(*prediction);
        }
        ProductSums own;
        addGroupSums(x, y, own);
        addGroupSums(x, y, pooled);
        RemlPersonCorrelation c = base;
        c.group = fit.record.group;
        correlate(own, effect, c);
        // addGroupSums does not count a group with a single usable person, so correlate would
        // report 0 persons; the record shows the true number, here 1.
        c.persons = static_cast<int>(x.size());
        correlations.push_back(std::move(c));
      }
      RemlPersonCorrelation c = base;
      correlate(pooled, effect, c);
      correlations.push_back(std::move(c));
    }
}

// Every fitted group's predictions of its persons' effects under the pooled fit's components.
void predictEffects(const RemlFitResult& pooled, std::vector<FitGroup>& groups) {
  for (FitGroup& fit : groups) {
    if (!fit.data) continue;
    // The group's own ratings are combined with the pooled covariances, so a group whose own fit
    // failed gets predictions too.
    const std::vector<RemlPersonEffects> effects =
        predictPersonEffects(*fit.data, 1, pooled.personCovariance, pooled.relationshipCovariance);
    for (std::size_t i = 0; i < effects.size() && i < fit.record.personRatings.size(); ++i) {
      fit.record.personRatings[i].actorPrediction = effects[i][0];
      fit.record.personRatings[i].partnerPrediction = effects[i][1];
    }
  }
}

void fillFit(RemlFitRecord& record, const RemlFitResult& fit) {
  record.fitted = true;
  record.iterations = fit.iterations;
  record.converged = fit.converged;
  record.logLikelihood = fit.logLikelihood;
}

// Carries out one whole fit, for one variable or for two, and appends its records to the results.
// A failure of the pooled fit is thrown on through estimateReml and ends the entire estimation.
void estimateFit(const ObservedStudy& observed, const std::vector<int>& variables,
                 const RemlRequest& request, RemlResults& results) {
  const std::vector<std::string>& names = observed.variables;
  const bool pair = variables.size() == 2;
  std::vector<FitGroup> groups;
  for (const ObservedGroup& group : observed.groups)
    groups.push_back(prepareGroup(group, variables, names));
  // The three lists grow together, one entry for each group with data, and this shared position
  // links the fit's outcomes to the groups. If only the first and third groups have data, fitted
  // is {0, 2} and the fit's group 2 is named after the third.
  std::vector<RemlGroupData> data;
  std::vector<std::size_t> fitted;  // groups[fitted[k]] is the fit's group k + 1
  std::vector<std::string> shownNames;
  for (std::size_t g = 0; g < groups.size(); ++g)
    if (groups[g].data) {
      data.push_back(*groups[g].data);
      fitted.push_back(g);
      shownNames.push_back(groups[g].record.shownGroupIdentifier);
    }
  const std::string context =
      observed.tableFile + ": the likelihood estimates of " + fitName(names, variables);
  if (data.empty()) throw RemlAnalysisError(context + ": no group can be fitted");
  RemlOptions options;
  options.threads = request.threads;
  // The tests of a pair's own variances are those of each variable's fit.
  options.likelihoodRatioTests = !pair;
  RemlStudyFit study;
  try {
    study = fitRemlStudy(data, static_cast<int>(variables.size()), options);
  } catch (const RemlError& error) {
    throw RemlAnalysisError(context + ": " + withGroupNames(error.what(), shownNames));
  }
  for (std::size_t k = 0; k < fitted.size(); ++k) {
    RemlFitRecord& record = groups[fitted[k]].record;
    const RemlGroupOutcome& outcome = study.groups[k];
    if (outcome.fit)
      fillFit(record, *outcome.fit);
    else
      record.failure = withGroupNames(outcome.failure, shownNames);
  }
  RemlFitRecord pooled;
  pooled.variable = names[static_cast<std::size_t>(variables[0])];
  if (pair) pooled.otherVariable = names[static_cast<std::size_t>(variables[1])];
  pooled.groups = static_cast<int>(fitted.size());
  // Each group with data counts here, even if its own fit failed, because it was still part of the
  // data of the pooled fit.
  for (const std::size_t g : fitted) {
    pooled.persons += groups[g].record.persons;
    pooled.ratings += groups[g].record.ratings;
  }
  fillFit(pooled, study.pooled);
  if (!pair) {
    try {
      // Writes into the person records that correlateWithPredictions reads next; in the other
      // order no person would have a prediction and every correlation would be undefined.
      predictEffects(study.pooled, groups);
    } catch (const RemlError& error) {
      throw RemlAnalysisError(context + ": the predictions of the person effects: " + error.what());
    }
    if (observed.selfRatings || !observed.personalityVariables.empty())
      correlateWithPredictions(observed, variables[0], groups, results.personCorrelations);
  }
  // k advances only at groups that were fitted, which keeps study.groups[k] matched to groups[g].
  // addComponents copies names from the record, so it has to run before the record is moved away.
  for (std::size_t g = 0, k = 0; g < groups.size(); ++g) {
    const bool inFit = k < fitted.size() && fitted[k] == g;
    if (inFit && study.groups[k].fit)
      addComponents(*study.groups[k].fit, groups[g].record, pair, results.components);
    if (inFit) ++k;
    results.fits.push_back(std::move(groups[g].record));
  }
  addComponents(study.pooled, pooled, pair, results.components);
  results.fits.push_back(std::move(pooled));
}

}  // namespace

// The single variables come first, then the pairs with v below w, so no pair is fitted twice.
// Three variables give three fits and then the pairs (0, 1), (0, 2) and (1, 2).
RemlResults estimateReml(const ObservedStudy& observed, const RemlRequest& request) {
  RemlResults results;
  const int V = static_cast<int>(observed.variables.size());
  for (int v = 0; v < V; ++v) estimateFit(observed, {v}, request, results);
  if (request.pairs)
    for (int v = 0; v < V; ++v)
      for (int w = v + 1; w < V; ++w) estimateFit(observed, {v, w}, request, results);
  return results;
}

}  // namespace kolvan
