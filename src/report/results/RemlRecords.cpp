/*
 * Builds JSON objects from the records of the likelihood fits: components, whole fits and
 * correlations with predicted person effects. The builders share small helpers that turn an
 * undefined or non-finite number and an empty text into null, so a key stays present when its
 * value is unknown. Where a component or correlation has no test, the test is null and a reason
 * stands beside it. Keys appear in the order they are added, since the JSON type keeps insertion
 * order.
 */
#include "report/results/RemlRecords.h"

#include <cmath>
#include <optional>

#include "report/results/ResultNumbers.h"

namespace kolvan {

namespace {

using Json = nlohmann::ordered_json;

Json number(const std::optional<double>& value) {
  // JSON has no way to write NaN or infinity, so these become null just as a missing value does.
  return value && std::isfinite(*value) ? Json(*value) : Json(nullptr);
}

Json text(const std::string& value) { return value.empty() ? Json(nullptr) : Json(value); }

Json persons(const std::vector<RemlPersonRatings>& list, bool predictions) {
  Json json = Json::array();
  for (const RemlPersonRatings& person : list) {
    Json entry{
        {"person", person.identifier}, {"given", person.given}, {"received", person.received}};
    // The prediction keys are present, perhaps null, in the list of rated persons and absent for
    // those left out of the fit.
    if (predictions) {
      entry["actor_prediction"] = number(person.actorPrediction);
      entry["partner_prediction"] = number(person.partnerPrediction);
    }
    json.push_back(std::move(entry));
  }
  return json;
}

}  // namespace

bool remlComponentTested(const RemlComponentRecord& r) {
  // All three are needed: a kind of statistic without a value or without a p counts as untested.
  return r.statistic != RemlStatistic::None && r.statisticValue && r.p;
}

const char* remlStatisticName(RemlStatistic statistic) {
  switch (statistic) {
    case RemlStatistic::LikelihoodRatio: return "likelihood_ratio";
    case RemlStatistic::Z: return "z";
    case RemlStatistic::None: return "none";
  }
  // Reached only by a value outside the enumerators; without a default label the compiler can warn
  // when a new one has no case.
  return "none";
}

Json remlComponentJson(const RemlComponentRecord& r, const Json& identifier) {
  Json json{{"method", "reml"},
            {"group", r.group ? Json(*r.group) : Json(nullptr)},
            {"identifier", identifier},
            {"variable", r.variable},
            {"variable2", text(r.otherVariable)},
            {"component", r.component},
            {"estimate", number(r.estimate)},
            {"standard_error", number(r.standardError)},
            {"boundary", r.onBoundary}};
  // The limits may still be null inside a test, since the check covers only the kind, the value
  // and p.
  if (remlComponentTested(r)) {
    json["test"] = Json{{"statistic", remlStatisticName(r.statistic)},
                        {"value", number(r.statisticValue)},
                        {"p", number(r.p)},
                        {"tails", tailsName(r.sides)},
                        {"significant", r.significant},
                        {"lower_95", number(r.lower95)},
                        {"upper_95", number(r.upper95)}};
  } else {
    json["test"] = nullptr;
    json["reason"] = r.undefinedReason;
  }
  return json;
}

Json remlFitJson(const RemlFitRecord& r) {
  // Both branches of a choice are wrapped in Json because a number and nullptr have no common
  // type.
  Json json{{"group", r.group ? Json(*r.group) : Json(nullptr)},
            {"group_identifier", r.group ? Json(r.groupIdentifier) : Json(nullptr)},
            {"variable", r.variable},
            {"variable2", text(r.otherVariable)},
            {"groups", r.groups},
            {"persons", r.persons},
            {"ratings", r.ratings},
            {"in_pooled_fit", r.inPooledFit},
            {"fitted", r.fitted},
            {"failure", text(r.failure)},
            {"iterations", r.fitted ? Json(r.iterations) : Json(nullptr)},
            {"converged", r.fitted ? Json(r.converged) : Json(nullptr)},
            {"log_likelihood", r.fitted ? number(r.logLikelihood) : Json(nullptr)}};
  // A pooled fit has no group and so gets neither list.
  if (r.group) {
    json["person_ratings"] = persons(r.personRatings, true);
    json["left_out_persons"] = persons(r.leftOutPersons, false);
  }
  return json;
}

Json remlPersonCorrelationJson(const RemlPersonCorrelation& r, const Json& identifier) {
  Json json{{"group", r.group ? Json(*r.group) : Json(nullptr)},
            {"identifier", identifier},
            {"variable", r.variable},
            {"measure", r.self ? Json("self") : Json("personality")},
            {"personality_variable", r.self ? Json(nullptr) : Json(r.measure)},
            {"effect", r.partner ? "partner" : "actor"},
            {"persons", r.persons},
            {"correlation", number(r.correlation)}};
  if (r.t && r.p) {
    json["test"] = Json{{"statistic", "t"}, {"value", *r.t},  {"df", r.degreesOfFreedom},
                        {"p", *r.p},        {"tails", "two"}, {"significant", r.significant}};
  } else {
    json["test"] = nullptr;
    json["reason"] = r.undefinedReason;
  }
  return json;
}

}  // namespace kolvan
