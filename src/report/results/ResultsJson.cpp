#include "report/results/ResultsJson.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "model/TableKind.h"
#include "report/results/OptionNames.h"
#include "report/results/RemlRecords.h"
#include "report/results/ResultNumbers.h"
#include "report/results/ResultQuantities.h"

namespace kolvan {

namespace {

using Json = nlohmann::ordered_json;

// Increased when a reader of the document would have to change.
constexpr int kFormatVersion = 1;

Json real(float value) {
  const auto stored = storedReal(value);
  return stored ? Json(*stored) : Json(nullptr);
}

Json real(double value) { return std::isfinite(value) ? Json(value) : Json(nullptr); }

// A group estimated with missing values; each rater's row of cells as a
// text, one character a target: o observed, i imputed, r removed, - the
// diagonal; how many kept persons have each self rating and personality value.
Json missingRatings(const MissingRatingsRecord& record) {
  Json rows = Json::array();
  for (const std::vector<RatingCellState>& raterCells : record.cells) {
    std::string row;
    for (const RatingCellState state : raterCells) row += cellStateLetter(state);
    rows.push_back(std::move(row));
  }
  Json json{{"imputed_cells", record.imputedCells},
            {"used_fallback", record.usedFallback},
            {"removed_persons", record.removedPersons},
            {"cells", std::move(rows)}};
  if (!record.personsWithSelfRating.empty())
    json["persons_with_self_rating"] = record.personsWithSelfRating;
  if (!record.personsWithPersonalityValue.empty())
    json["persons_with_personality_value"] = record.personsWithPersonalityValue;
  return json;
}

Json optionalReal(const std::optional<double>& value) {
  return value ? real(*value) : Json(nullptr);
}

// The interval's bounds; null without one.
Json lowerBound(const std::optional<ConfidenceInterval>& interval) {
  return interval ? real(interval->lower) : Json(nullptr);
}
Json upperBound(const std::optional<ConfidenceInterval>& interval) {
  return interval ? real(interval->upper) : Json(nullptr);
}

// An undefined test has no t and no p, and says why.
Json test(const TestResult& result) {
  Json json{{"t", result.undefined() ? Json(nullptr) : real(result.t)},
            {"df", result.degreesOfFreedom},
            {"p", optionalReal(result.p)},
            {"tails", tailsName(result.sides)},
            {"significant", result.significant},
            {"standard_error", optionalReal(result.standardError)},
            {"lower_95", lowerBound(result.interval)},
            {"upper_95", upperBound(result.interval)}};
  if (result.undefined()) json["reason"] = result.undefinedReason;
  return json;
}

Json guarded(const GuardedValue& value) {
  Json json{{"value", value.undefined() ? Json(nullptr) : real(value.raw)},
            {"clamped", value.clamped}};
  if (value.undefined()) json["reason"] = value.undefinedReason;
  return json;
}

void addTest(Json& json, const std::optional<TestResult>& result) {
  if (result) json["test"] = test(*result);
}

Json namedValues(const std::vector<NamedValue>& values, const char* nameKey) {
  Json list = Json::array();
  for (const NamedValue& value : values)
    list.push_back({{nameKey, value.name}, {"mean", real(value.value)}});
  return list;
}

// One quantity of a row of the variance tables, as its form writes it.
Json quantity(const VarianceQuantity& q, const VarianceTableRow& row) {
  const std::optional<TestResult>& result = testOf(q, row);
  const std::string mark = markOf(q, row).value_or(PrintedMark{}).text();
  Json json;
  switch (q.form) {
    case QuantityForm::Variance:
      json =
          Json{{"estimate", real(row.*q.estimate)}, {"share", real(row.*q.share)}, {"mark", mark}};
      break;
    case QuantityForm::Covariance: json = Json{{"estimate", real(row.*q.estimate)}}; break;
    case QuantityForm::Stored: return real(row.*q.estimate);
    case QuantityForm::Guarded: return guarded(row.*q.guarded);
    case QuantityForm::Correlation:
      json = guarded(row.*q.guarded);
      json["mark"] = mark;
      break;
  }
  addTest(json, result);
  if (q.listedRow) json["listed"] = row.selfRowListed;
  return json;
}

Json varianceTables(const VarianceTableValues& values, const char* nameKey) {
  Json rows = Json::array();
  for (const VarianceTableRow& row : values.rows) {
    Json json{{nameKey, row.name}};
    for (const VarianceQuantity& q : varianceQuantities())
      if (tablesHave(q, values)) json[std::string(q.name)] = quantity(q, row);
    rows.push_back(std::move(json));
  }
  return Json{{"reliability_group_size",
               values.reliabilityGroupSize ? real(*values.reliabilityGroupSize) : Json(nullptr)},
              {"self_measures", values.hasSelfValues},
              {"rows", std::move(rows)}};
}

template <typename Cell, typename Convert>
Json matrixOf(const MatrixTableResult& table, const std::vector<Cell>& cells, Convert convert) {
  Json rows = Json::array();
  for (int i = 1; i <= table.rows(); ++i) {
    Json row = Json::array();
    for (int j = 1; j <= table.columns(); ++j) row.push_back(convert(cells[table.cell(i, j)]));
    rows.push_back(std::move(row));
  }
  return rows;
}

Json matrix(const MatrixTableResult& table) {
  const auto asReal = [](float value) { return real(value); };
  return Json{
      {"kind", table.kind},
      {"code", std::string(tableCode(table.kind))},
      {"table", std::string(tableKindName(table.kind))},
      {"level", levelName(table.level)},
      {"rows", table.rowNames},
      {"columns", table.columnNames},
      {"covariance", matrixOf(table, table.covariance, asReal)},
      {"correlation",
       table.correlation.empty() ? Json(nullptr) : matrixOf(table, table.correlation, guarded)},
      {"tests", table.tests.empty() ? Json(nullptr) : matrixOf(table, table.tests, test)}};
}

Json report(const ReportResults& results) {
  Json selfDyadic = Json::array();
  for (const SelfDyadicTestLine& line : results.selfDyadicTests) {
    selfDyadic.push_back({{"variable", line.name},
                          {"self_mean", real(line.selfMean)},
                          {"dyadic_mean", real(line.dyadicMean)},
                          {"mark", line.test.significant ? "*" : ""},
                          {"test", test(line.test)}});
  }
  Json matrices = Json::array();
  for (const MatrixTableResult& table : results.matrices) matrices.push_back(matrix(table));
  Json json{{"group", results.groupNumber ? Json(*results.groupNumber) : Json(nullptr)},
            {"means",
             {{"dyadic", namedValues(results.dyadicMeans, "variable")},
              {"self", namedValues(results.selfMeans, "variable")},
              {"personality", namedValues(results.personalityMeans, "variable")},
              {"constructs", namedValues(results.constructMeans, "construct")}}},
            {"self_dyadic_tests", std::move(selfDyadic)},
            {"variance_tables",
             results.variance ? varianceTables(*results.variance, "variable") : Json(nullptr)},
            {"matrices", std::move(matrices)}};
  if (results.selfRegression) {
    Json weights = Json::array();
    for (const SelfRegressionWeights& w : results.selfRegression->weights)
      weights.push_back({{"variable", w.name},
                         {"actor_weight", real(w.actorWeight)},
                         {"partner_weight", real(w.partnerWeight)}});
    json["self_regression"] = std::move(weights);
  } else {
    json["self_regression"] = nullptr;
  }
  if (results.constructs) {
    Json shares = Json::array();
    for (const ConstructShare& share : results.constructs->shares)
      shares.push_back({{"construct", share.name},
                        {"stable", real(share.stableShare)},
                        {"unstable", real(share.unstableShare)}});
    json["constructs"] = {{"shares", std::move(shares)},
                          {"stable", varianceTables(results.constructs->stable, "construct")},
                          {"unstable", varianceTables(results.constructs->unstable, "construct")}};
  } else {
    json["constructs"] = nullptr;
  }
  return json;
}

Json options(const ProblemOptions& o) {
  return Json{{"group_size", o.equalSizes() ? Json(o.commonGroupSize) : Json(nullptr)},
              {"dyadic_variables", o.dyadicCount},
              {"groups", o.groupCount},
              {"subjects", o.subjectTotal},
              {"personality_variables", o.personalityCount},
              {"constructs", o.constructCount},
              {"jackknife", o.jackknife},
              {"self_measures", o.selfMeasures},
              {"no_reciprocity", o.noReciprocity},
              {"technical", o.technical},
              {"multivariate", o.multivariate()},
              {"group_reports", o.printsGroupReports()},
              {"report", optionName(o.report)},
              {"input_pattern", optionName(o.inputPattern)},
              {"personality_place", optionName(o.personalityPlace)},
              {"effects", optionName(o.effects)},
              {"relationships", optionName(o.relationships)},
              {"drops", optionName(o.drops)},
              {"dropped_total", o.droppedTotal},
              {"reverse_card", o.reverseCard},
              {"new_format_each_group", o.newFormatEachGroup},
              {"separate_personality_format", o.separatePersonalityFormat},
              {"extra_format_cards", o.extraFormatCards}};
}

// A double of the record: a number, or null when not finite.
Json doubleValue(double value) { return std::isfinite(value) ? Json(value) : Json(nullptr); }

Json componentTest(const ComponentTestRecord& r) {
  Json json{{"method", "lashley-bond"},
            {"group", r.group ? Json(*r.group) : Json(nullptr)},
            {"variable", r.variable},
            {"variable2", r.otherVariable.empty() ? Json(nullptr) : Json(r.otherVariable)},
            {"component", r.component},
            {"estimate", doubleValue(r.estimate)},
            {"standard_error", r.standardError ? doubleValue(*r.standardError) : Json(nullptr)}};
  if (r.t) {
    json["test"] = Json{{"t", doubleValue(*r.t)},
                        {"df", static_cast<int>(r.degreesOfFreedom)},
                        {"p", r.p ? doubleValue(*r.p) : Json(nullptr)},
                        {"tails", tailsName(r.sides)},
                        {"significant", r.significant},
                        {"lower_95", lowerBound(r.interval)},
                        {"upper_95", upperBound(r.interval)}};
  } else {
    json["test"] = nullptr;
    json["reason"] = r.undefinedReason;
  }
  return json;
}

Json problem(const ProblemResults& p) {
  Json constructs = Json::array();
  for (std::size_t c = 0; c < p.constructNames.size(); ++c) {
    Json indicators = Json::array();
    for (std::size_t j = 0; j < p.constructOf.size(); ++j)
      if (p.constructOf[j] == static_cast<int>(c + 1)) indicators.push_back(p.dyadicNames[j]);
    constructs.push_back({{"name", p.constructNames[c]}, {"indicators", std::move(indicators)}});
  }
  Json groups = Json::array();
  for (const GroupSummary& group : p.groups) {
    Json estimates = Json::array();
    for (const GroupComponentEstimates& e : group.variables) {
      Json json{{"variable", e.name}};
      for (const VarianceQuantity& q : componentQuantities())
        json[std::string(q.name)] = real(e.*q.groupEstimate);
      estimates.push_back(std::move(json));
    }
    Json entry{{"group", group.number}, {"size", group.size}, {"estimates", std::move(estimates)}};
    if (group.missingRatings) entry["missing_ratings"] = missingRatings(*group.missingRatings);
    groups.push_back(std::move(entry));
  }
  Json groupReports = Json::array();
  for (const ReportResults& r : p.groupReports) groupReports.push_back(report(r));
  Json json{{"problem", p.number},
            {"title", p.title},
            {"options", options(p.options)},
            {"variables",
             {{"dyadic", p.dyadicNames},
              {"personality", p.personalityNames},
              {"constructs", std::move(constructs)}}},
            {"groups", std::move(groups)},
            {"group_reports", std::move(groupReports)},
            {"pooled", p.pooled ? report(*p.pooled) : Json(nullptr)}};
  if (!p.componentTests.empty() || p.reml) {
    Json tests = Json::array();
    for (const ComponentTestRecord& r : p.componentTests) tests.push_back(componentTest(r));
    if (p.reml)
      for (const RemlComponentRecord& r : p.reml->components) tests.push_back(remlComponentJson(r));
    json["component_tests"] = std::move(tests);
  }
  if (p.reml) {
    Json fits = Json::array();
    for (const RemlFitRecord& r : p.reml->fits) fits.push_back(remlFitJson(r));
    json["reml"] = Json{{"fits", std::move(fits)}};
  }
  return json;
}

}  // namespace

std::string resultsJson(const RunResults& results) {
  Json problems = Json::array();
  for (const ProblemResults& p : results.problems) problems.push_back(problem(p));
  const Json document{{"format", "kolvan-results"},
                      {"format_version", kFormatVersion},
                      {"program", {{"name", "kolvan"}, {"version", results.programVersion}}},
                      {"input_files", results.inputFiles},
                      {"listing_file", results.listingFile},
                      {"problems", std::move(problems)}};
  // Names come from the user's files: bytes that are not UTF-8 are replaced, not refused.
  return document.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace kolvan
