/*
 * Writes the results of a planning run as one JSON document and rebuilds them from such a text.
 * The writer puts request, components, designs and recommendations into ordered JSON, so keys
 * stand in the order they are added. The reader goes through small checked accessors that throw
 * PlanFileError by way of fault() when a field is missing, of the wrong type or out of range. It
 * fills the request first, because the checks of the designs depend on its tests and population,
 * and it computes components and recommendations anew instead of taking them from the file.
 */
#include "report/plan/PlanJson.h"

#include <cmath>
#include <limits>

namespace kolvan {

namespace {

using nlohmann::ordered_json;

constexpr const char* kFormatName = "kolvan-plan";
constexpr int kFormatVersion = 1;

// An absent value is written as null under its key rather than left out, since optionalNumberOf
// accepts null but treats a missing key as a fault.
ordered_json optionalNumber(const std::optional<double>& value) {
  return value ? ordered_json(*value) : ordered_json(nullptr);
}

ordered_json populationJson(const Population& population) {
  ordered_json variables = ordered_json::array();
  for (const PopulationVariable& v : population.variables) {
    variables.push_back({{"actorVariance", v.actorVariance},
                         {"partnerVariance", v.partnerVariance},
                         {"relationshipVariance", v.relationshipVariance},
                         {"actorPartnerCorrelation", v.actorPartnerCorrelation},
                         {"reciprocityCorrelation", v.reciprocityCorrelation},
                         {"groupMeanVariance", v.groupMeanVariance}});
  }
  ordered_json json = {{"variables", variables}};
  // The cross correlations are written for exactly two variables, and planFromJsonText asks for
  // them under the same condition; the two tests have to change together.
  if (population.variables.size() == 2) {
    const CrossCorrelations& r = population.cross;
    json["crossCorrelations"] = {{"actorActor", r.actorActor},
                                 {"partnerPartner", r.partnerPartner},
                                 {"actorPartner", r.actorPartner},
                                 {"partnerActor", r.partnerActor},
                                 {"relationshipIntra", r.relationshipIntra},
                                 {"relationshipInter", r.relationshipInter}};
  }
  json["scale"] = population.scale
                      ? ordered_json{{"low", population.scale->low}, {"high", population.scale->high}}
                      : ordered_json(nullptr);
  json["missingRate"] = population.missingRate;
  return json;
}

// The summaries carry no names, so the name is taken from results.components at the same index.
// Both lists therefore have to be in the same order, and results.components must be at least as
// long as the design's own list.
ordered_json designJson(const PlanDesignResult& result, const PlanResults& results) {
  ordered_json components = ordered_json::array();
  for (std::size_t c = 0; c < result.components.size(); ++c) {
    const PlanComponentSummary& summary = result.components[c];
    ordered_json tests = ordered_json::array();
    for (const PlanTestSummary& test : summary.tests) {
      tests.push_back({{"test", planTestName(test.test)},
                       {"testedReplications", test.testedReplications},
                       {"power", optionalNumber(test.power)},
                       {"powerMonteCarloError", optionalNumber(test.powerMonteCarloError)},
                       {"meanStandardError", optionalNumber(test.meanStandardError)},
                       {"meanSquaredStandardError", optionalNumber(test.meanSquaredStandardError)},
                       {"coverage95", optionalNumber(test.coverage)}});
    }
    // The library writes a NaN or an infinity as null. For meanEstimate, bias and empiricalSd,
    // which are read back through number(), such a null is refused, so these three have to be
    // finite for the file to be readable.
    components.push_back({{"component", results.components[c].name},
                          {"meanEstimate", summary.meanEstimate},
                          {"bias", summary.bias},
                          {"empiricalSd", summary.empiricalSd},
                          {"negativeRate", optionalNumber(summary.negativeRate)},
                          {"tests", tests}});
  }
  return {{"groups", result.design.groups},
          {"persons", result.design.persons},
          {"analysedReplications", result.analysedReplications},
          {"lostGroups", result.lostGroups},
          {"components", components}};
}

// Reading back.
[[noreturn]] void fault(const std::string& what) {
  throw PlanFileError("not a plan file of this version: " + what);
}

// Returns a reference into the object passed in, so that object has to outlive the result. Testing
// for an object first lets a list or a plain value in its place end in the same fault as a missing
// name.
const ordered_json& member(const ordered_json& object, const char* name) {
  if (!object.is_object() || !object.contains(name)) fault(std::string("no \"") + name + "\"");
  return object.at(name);
}

// Integers count as numbers here, so a 1 in the file is read as 1.0; a string such as "1" is
// refused.
double number(const ordered_json& object, const char* name) {
  const ordered_json& value = member(object, name);
  if (!value.is_number()) fault(std::string("\"") + name + "\" is not a number");
  const double x = value.get<double>();
  if (!std::isfinite(x)) fault(std::string("\"") + name + "\" is not finite");
  return x;
}

// Null gives an empty optional, but the key itself must be there. Other values go through number()
// and get its checks for type and finiteness.
std::optional<double> optionalNumberOf(const ordered_json& object, const char* name) {
  const ordered_json& value = member(object, name);
  if (value.is_null()) return std::nullopt;
  return number(object, name);
}

// The range is tested in long long before the value is narrowed, so 3000000000 is reported as out
// of range instead of being cut down to some other int. Both bounds have to fit an int for the
// cast to hold. A value written as 2.0 is a floating-point number to the library and is refused.
int wholeNumber(const ordered_json& object, const char* name, long long low, long long high) {
  const ordered_json& value = member(object, name);
  if (!value.is_number_integer()) fault(std::string("\"") + name + "\" is not a whole number");
  const long long x = value.get<long long>();
  if (x < low || x > high) fault(std::string("\"") + name + "\" is out of range");
  return static_cast<int>(x);
}

// Compares with the names planTestName gives, the same function the writer uses, so a renamed test
// can no longer be read from older files. A value that is not a string falls through to the fault,
// which does not return.
PlanTest testNamed(const ordered_json& value) {
  if (value.is_string()) {
    for (const PlanTest test : kPlanTests)
      if (value.get<std::string>() == planTestName(test)) return test;
  }
  fault("an unknown test");
}

}  // namespace

std::string planJsonText(const PlanResults& results, const std::string& programVersion) {
  const PlanRequest& request = results.request;
  ordered_json json;
  json["format"] = kFormatName;
  json["formatVersion"] = kFormatVersion;
  json["program"] = "KOLVAN " + programVersion;
  json["seed"] = request.seed;
  json["replications"] = request.replications;
  json["alpha"] = request.alpha;
  json["targetPower"] = request.targetPower;
  // A run in one piece has no "shard" key. The reader treats the key as optional and, without it,
  // leaves shardIndex and shardCount as PlanRequest initialises them.
  if (request.shardCount > 1)
    json["shard"] = {{"index", request.shardIndex}, {"count", request.shardCount}};
  json["population"] = populationJson(request.population);
  json["grid"] = {{"groups", request.groupCounts}, {"persons", request.groupSizes}};
  ordered_json tests = ordered_json::array();
  for (const PlanTest test : request.tests) tests.push_back(planTestName(test));
  json["tests"] = tests;
  json["estimator"] = planEstimatorName(request.estimator);
  ordered_json components = ordered_json::array();
  for (const PlanComponent& component : results.components) {
    components.push_back({{"name", component.name},
                          {"variance", component.isVariance},
                          {"trueValue", component.trueValue}});
  }
  json["components"] = components;
  ordered_json designs = ordered_json::array();
  for (const PlanDesignResult& result : results.designs) designs.push_back(designJson(result, results));
  json["designs"] = designs;
  ordered_json recommendations = ordered_json::array();
  for (const PlanRecommendation& recommendation : results.recommendations) {
    ordered_json entry = {
        {"component", results.components[std::size_t(recommendation.component)].name},
        {"test", planTestName(recommendation.test)}};
    // Both keys are written even without a design, as null, so the entries keep the same shape.
    if (recommendation.design) {
      entry["groups"] = recommendation.design->groups;
      entry["persons"] = recommendation.design->persons;
    } else {
      entry["groups"] = nullptr;
      entry["persons"] = nullptr;
    }
    entry["power"] = optionalNumber(recommendation.power);
    recommendations.push_back(entry);
  }
  json["smallestDesigns"] = recommendations;
  // dump() throws if a string is not valid UTF-8, which applies to programVersion and the
  // component names.
  return json.dump(2) + "\n";
}

PlanResults planFromJsonText(const std::string& text) {
  ordered_json json;
  try {
    json = ordered_json::parse(text);
  } catch (const ordered_json::parse_error& error) {
    throw PlanFileError(std::string("not JSON: ") + error.what());
  }
  // Errors the library raises while fields are read become PlanFileError in the handler at the
  // end. A PlanFileError thrown inside this block is not one of the library's exceptions and
  // passes that handler with its own message.
  try {
    // contains() has to come before the brackets, because on a json that is not const they would
    // insert a missing key as null.
    if (!json.is_object() || !json.contains("format") || json["format"] != kFormatName)
      throw PlanFileError("not a plan file (no \"format\": \"kolvan-plan\")");
    if (wholeNumber(json, "formatVersion", 0, 1000) != kFormatVersion) fault("formatVersion");
    PlanResults results;
    PlanRequest& request = results.request;
    const ordered_json& seed = member(json, "seed");
    // The parser stores whole numbers without a minus sign as unsigned, so this refuses negative
    // and fractional seeds and keeps the full 64-bit range, which a detour through double would
    // round.
    if (!seed.is_number_unsigned()) fault("\"seed\"");
    request.seed = seed.get<std::uint64_t>();
    request.replications = wholeNumber(json, "replications", 1, kMaxPlanReplications);
    request.alpha = number(json, "alpha");
    request.targetPower = number(json, "targetPower");
    if (json.contains("shard")) {
      const ordered_json& shard = json["shard"];
      // The count is read first because it is the upper bound of the index, which starts at 1:
      // with a count of 4, index 4 is accepted, while 0 and 5 are refused.
      request.shardCount = wholeNumber(shard, "count", 1, 1000000);
      request.shardIndex = wholeNumber(shard, "index", 1, request.shardCount);
    }
    const ordered_json& population = member(json, "population");
    const ordered_json& variables = member(population, "variables");
    if (!variables.is_array() || variables.empty() || variables.size() > kMaxPlanVariables)
      fault("\"variables\"");
    for (const ordered_json& v : variables) {
      // The six values are passed by position, so their order here has to follow the order
      // PopulationVariable expects; a swap would compile and mix up the variances.
      request.population.variables.push_back(
          {number(v, "actorVariance"), number(v, "partnerVariance"),
           number(v, "relationshipVariance"), number(v, "actorPartnerCorrelation"),
           number(v, "reciprocityCorrelation"), number(v, "groupMeanVariance")});
    }
    if (variables.size() == 2) {
      const ordered_json& r = member(population, "crossCorrelations");
      request.population.cross = {number(r, "actorActor"),     number(r, "partnerPartner"),
                                  number(r, "actorPartner"),   number(r, "partnerActor"),
                                  number(r, "relationshipIntra"), number(r, "relationshipInter")};
    }
    const ordered_json& scale = member(population, "scale");
    if (!scale.is_null())
      request.population.scale = RatingScale{wholeNumber(scale, "low", -1000000, 1000000),
                                             wholeNumber(scale, "high", -1000000, 1000000)};
    request.population.missingRate = number(population, "missingRate");
    // Runs once variables, cross correlations, scale and missing rate are all filled in, since it
    // judges the population as a whole. An empty text means that nothing was found.
    if (const std::string problem = populationFault(request.population); !problem.empty())
      fault(problem);
    // Alpha excludes both of its bounds, whereas a target power of exactly 1 is allowed: 0.05
    // passes as alpha and 0.5 does not.
    if (!(request.alpha > 0.0 && request.alpha < 0.5)) fault("\"alpha\" is out of range");
    if (!(request.targetPower > 0.0 && request.targetPower <= 1.0))
      fault("\"targetPower\" is out of range");
    const ordered_json& grid = member(json, "grid");
    // One loop reads both axes of the grid; only the target list and the limits differ. Group
    // counts start at 1, group sizes at kMinPlanPersons.
    for (const char* name : {"groups", "persons"}) {
      const ordered_json& list = member(grid, name);
      const bool groups = std::string(name) == "groups";
      if (!list.is_array() || list.empty() || list.size() > std::size_t(kMaxPlanDesigns))
        fault(std::string("\"") + name + "\"");
      std::vector<int>& values = groups ? request.groupCounts : request.groupSizes;
      for (const ordered_json& value : list) {
        if (!value.is_number_integer()) fault(std::string("\"") + name + "\"");
        const long long x = value.get<long long>();
        if (groups ? x < 1 || x > kMaxPlanGroups : x < kMinPlanPersons || x > kMaxPlanPersons)
          fault(std::string("\"") + name + "\" is out of range");
        values.push_back(static_cast<int>(x));
      }
    }
    // Each list alone may be within the limit while their product is not: 10 group counts and 6
    // group sizes already make 60 designs.
    if (static_cast<long long>(request.groupCounts.size() * request.groupSizes.size()) >
        kMaxPlanDesigns)
      fault("the grid is too large");
    for (const ordered_json& test : member(json, "tests")) request.tests.push_back(testNamed(test));
    if (request.tests.empty()) fault("no \"tests\"");
    const ordered_json& estimator = member(json, "estimator");
    bool knownEstimator = false;
    for (const PlanEstimator candidate : {PlanEstimator::Moments, PlanEstimator::Reml})
      if (estimator.is_string() && estimator.get<std::string>() == planEstimatorName(candidate)) {
        request.estimator = candidate;
        knownEstimator = true;
      }
    if (!knownEstimator) fault("an unknown estimator");
    // Has to come before the designs, whose number of components is checked against this list.
    // Names and true values follow from the population just read; the file's own "components" list
    // is not consulted.
    results.components = planComponents(request.population);
    for (const ordered_json& design : member(json, "designs")) {
      PlanDesignResult result;
      result.design = {wholeNumber(design, "groups", 1, kMaxPlanGroups),
                       wholeNumber(design, "persons", kMinPlanPersons, kMaxPlanPersons)};
      result.analysedReplications = wholeNumber(design, "analysedReplications", 0, kMaxPlanReplications);
      result.lostGroups = wholeNumber(design, "lostGroups", 0, std::numeric_limits<int>::max());
      const ordered_json& components = member(design, "components");
      // Summaries belong to components by position, so a differing count would leave later lookups
      // by index without a partner.
      if (!components.is_array() || components.size() != results.components.size())
        fault("a design's \"components\"");
      for (const ordered_json& component : components) {
        PlanComponentSummary summary;
        summary.meanEstimate = number(component, "meanEstimate");
        summary.bias = number(component, "bias");
        summary.empiricalSd = number(component, "empiricalSd");
        summary.negativeRate = optionalNumberOf(component, "negativeRate");
        const ordered_json& tests = member(component, "tests");
        // One entry per requested test is required, because the plan page reaches a test's power
        // by the test's index in the request.
        if (!tests.is_array() || tests.size() != request.tests.size()) fault("a component's \"tests\"");
        for (const ordered_json& test : tests) {
          PlanTestSummary entry;
          entry.test = testNamed(member(test, "test"));
          entry.testedReplications =
              wholeNumber(test, "testedReplications", 0, kMaxPlanReplications);
          entry.power = optionalNumberOf(test, "power");
          entry.powerMonteCarloError = optionalNumberOf(test, "powerMonteCarloError");
          entry.meanStandardError = optionalNumberOf(test, "meanStandardError");
          entry.meanSquaredStandardError = optionalNumberOf(test, "meanSquaredStandardError");
          entry.coverage = optionalNumberOf(test, "coverage95");
          summary.tests.push_back(entry);
        }
        result.components.push_back(std::move(summary));
      }
      results.designs.push_back(std::move(result));
    }
    // Needs the complete request, components and designs. The file's "smallestDesigns" is not
    // read, so the recommendations fit the designs held here.
    recommendDesigns(results);
    return results;
  } catch (const ordered_json::exception& error) {
    throw PlanFileError(std::string("not a plan file of this version: ") + error.what());
  }
}

}  // namespace kolvan
