#include "analysis/RemlAnalysis.h"

#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "estimation/RemlFit.h"

namespace kolvan {

namespace {

// The 97.5 percent point of the standard normal distribution.
constexpr double kNormalQuantile = 1.959963984540054;

// One group of a fit: its persons as the fit takes them, and its data when it is in the fits.
struct FitGroup {
  const ObservedGroup* group = nullptr;
  RemlFitRecord record;
  std::optional<RemlGroupData> data;
};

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
  std::vector<int> number(n, 0);
  int persons = 0;
  for (std::size_t i = 0; i < n; ++i) {
    RemlPersonRatings counts{group.persons[i], group.shownPersons[i], given[i], received[i]};
    if (kept[i]) {
      number[i] = ++persons;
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
      if (fitted.values[q]) {
        ++values[q];
        ++record.ratings;
      }
    }
    data.ratings.push_back(fitted);
  }
  if (persons < 2) {
    record.inPooledFit = false;
    record.failure = "fewer than 2 persons give and receive a rating";
    return fit;
  }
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
    if (message.compare(i, 6, "group ") == 0 && i + 6 < message.size() &&
        std::isdigit(static_cast<unsigned char>(message[i + 6]))) {
      std::size_t j = i + 6;
      std::size_t k = 0;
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

std::string correlationName(RemlComponentKind kind) {
  std::string name = componentName(kind);
  return name.substr(0, name.size() - std::string("covariance").size()) + "correlation";
}

// The fit's components (one variable: its own; a pair: those between its variables), each
// followed in the record order by the correlations.
void addComponents(const RemlFitResult& fit, const RemlFitRecord& record, bool pair,
                   std::vector<RemlComponentRecord>& components) {
  const auto base = [&] {
    RemlComponentRecord c;
    c.group = record.group;
    c.variable = record.variable;
    c.otherVariable = record.otherVariable;
    return c;
  };
  for (const RemlComponentEstimate& e : fit.components) {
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
    c.significant = e.p && *e.p < 0.05;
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
    c.onBoundary = r.value && std::abs(*r.value) > 1.0 - 1e-6;
    c.statistic = RemlStatistic::None;
    if (c.standardError) {
      c.lower95 = *r.value - kNormalQuantile * *r.standardError;
      c.upper95 = *r.value + kNormalQuantile * *r.standardError;
    }
    c.undefinedReason =
        r.value ? "a correlation is tested through its covariance" : r.undefinedReason;
    components.push_back(std::move(c));
  }
}

void fillFit(RemlFitRecord& record, const RemlFitResult& fit) {
  record.fitted = true;
  record.iterations = fit.iterations;
  record.converged = fit.converged;
  record.logLikelihood = fit.logLikelihood;
}

void estimateFit(const ObservedStudy& observed, const std::vector<int>& variables,
                 const RemlRequest& request, RemlResults& results) {
  const std::vector<std::string>& names = observed.variables;
  const bool pair = variables.size() == 2;
  std::vector<FitGroup> groups;
  for (const ObservedGroup& group : observed.groups)
    groups.push_back(prepareGroup(group, variables, names));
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
  for (const std::size_t g : fitted) {
    pooled.persons += groups[g].record.persons;
    pooled.ratings += groups[g].record.ratings;
  }
  fillFit(pooled, study.pooled);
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
