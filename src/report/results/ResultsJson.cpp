/*
 * Turns the results of a run into one JSON text and hands it to a sink. Small functions each make
 * the JSON value of one part, and problem() joins them for one problem. The effect rows are too
 * many for the tree, so problem() leaves a placeholder string for each of their arrays and stores
 * a callback in SplicedRows. writeResultsJson dumps the tree, checks the placeholders, then copies
 * the text to the sink and runs each callback where its placeholder stood. The callbacks refer to
 * the problems themselves, so the results must stay alive and unchanged until the writing ends.
 */
#include "report/results/ResultsJson.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "model/TableKind.h"
#include "report/results/EffectRows.h"
#include "report/results/OptionNames.h"
#include "report/results/RemlRecords.h"
#include "report/results/ResultNumbers.h"
#include "report/results/ResultQuantities.h"

namespace kolvan {

namespace {

using Json = nlohmann::ordered_json;

// Increased when a reader of the document would have to change.
constexpr int kFormatVersion = 1;

// The argument's type picks the overload: a float goes through storedReal, whose empty result
// becomes null, while a double is only checked for being finite. Changing a field between the two
// types can therefore change how its number is written.
Json real(float value) {
  const auto stored = storedReal(value);
  return stored ? Json(*stored) : Json(nullptr);
}

// JSON has no form for NaN or infinity, so they become null here.
Json real(double value) { return std::isfinite(value) ? Json(value) : Json(nullptr); }

// A group estimated with missing values; each rater's row of cells as a
// text, one character a target: o observed, i imputed, r removed, - the
// diagonal; how many kept persons have each self rating and personality value.
Json missingRatings(const MissingRatingsRecord& record) {
  // Made as an array from the start: a default Json is null, so a list without elements would come
  // out as null instead of [].
  Json rows = Json::array();
  for (const std::vector<RatingCellState>& raterCells : record.cells) {
    std::string row;
    for (const RatingCellState state : raterCells) row += cellStateLetter(state);
    rows.push_back(std::move(row));
  }
  Json json{{"imputed_cells", record.imputedCells},
            {"most_advised_cells", record.mostAdvisedCells},
            {"more_than_advised", record.beyondAdvice()},
            {"used_fallback", record.usedFallback},
            {"removed_persons", record.removedPersons},
            {"cells", std::move(rows)}};
  // The two person counts are left out when empty, so a reader has to expect a missing key here,
  // not a null.
  if (!record.personsWithSelfRating.empty())
    json["persons_with_self_rating"] = record.personsWithSelfRating;
  if (!record.personsWithPersonalityValue.empty())
    json["persons_with_personality_value"] = record.personsWithPersonalityValue;
  return json;
}

// A text of a table run; null where a card run has none.
Json textOrNull(const std::string& text, bool known) { return known ? Json(text) : Json(nullptr); }

// The identifier of each group by its number; null for card runs.
class GroupIdentifiers {
 public:
  explicit GroupIdentifiers(const ProblemResults& problem) {
    // Groups without persons are not entered, so of() finds nothing for them and gives null, just
    // as it does without a group number.
    for (const GroupSummary& group : problem.groups)
      if (!group.persons.empty()) identifiers_.emplace_back(group.number, group.identifier);
  }
  // A plain search through the pairs; the first entry with the number wins, and an unknown number
  // gives null.
  Json of(const std::optional<int>& group) const {
    if (group)
      for (const auto& [number, identifier] : identifiers_)
        if (number == *group) return identifier;
    return nullptr;
  }

 private:
  std::vector<std::pair<int, std::string>> identifiers_;
};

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
  // Each inner pair of braces holds a text and a value, which is how the library tells an object
  // from an array. The key "reason" is there only for an undefined test, while the other keys are
  // always written, with null where there is no number.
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
  // "clamped" is written for an undefined value too; "reason" only for an undefined one.
  Json json{{"value", value.undefined() ? Json(nullptr) : real(value.raw)},
            {"clamped", value.clamped}};
  if (value.undefined()) json["reason"] = value.undefinedReason;
  return json;
}

// Without a test the key is left out altogether, unlike the null used for a missing number.
void addTest(Json& json, const std::optional<TestResult>& result) {
  if (result) json["test"] = test(*result);
}

// nameKey is the key under which the name stands, "variable" or "construct", so that one function
// serves both kinds of list.
Json namedValues(const std::vector<NamedValue>& values, const char* nameKey) {
  Json list = Json::array();
  for (const NamedValue& value : values)
    list.push_back({{nameKey, value.name}, {"mean", real(value.value)}});
  return list;
}

// One quantity of a row of the variance tables, as its form writes it.
Json quantity(const VarianceQuantity& q, const VarianceTableRow& row) {
  // The quantity q describes where its values lie: q.estimate, q.share and q.guarded are pointers
  // to members, applied to the row with .* below. A quantity without a mark gets the text of a
  // default PrintedMark.
  const std::optional<TestResult>& result = testOf(q, row);
  const std::string mark = markOf(q, row).value_or(PrintedMark{}).text();
  Json json;
  // The form decides the shape of the JSON value. Stored and Guarded return at once, so they carry
  // no test and no "listed"; Stored is a bare number or null, not an object. The other forms leave
  // the switch with an object, to which addTest and "listed" can add keys.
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

// Makes one object a row, with a key for each quantity these tables have; a quantity they lack
// gets no key at all. The rows keep the order of values.rows.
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

// Correlations and tests may be absent; their vectors are then empty, and the check for that must
// come before matrixOf, which would index into nothing.
Json matrix(const MatrixTableResult& table) {
  // The name real has two overloads, so it cannot be passed as a template argument by itself; the
  // lambda settles on the one for float. The functions guarded and test have one form each and are
  // passed directly.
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

// Serves the reports of single groups and the pooled one alike. Without a group number both
// "group" and "identifier" are null.
Json report(const ReportResults& results, const GroupIdentifiers& identifiers) {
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
            {"identifier", identifiers.of(results.groupNumber)},
            {"means",
             {{"dyadic", namedValues(results.dyadicMeans, "variable")},
              {"self", namedValues(results.selfMeans, "variable")},
              {"personality", namedValues(results.personalityMeans, "variable")},
              {"constructs", namedValues(results.constructMeans, "construct")}}},
            {"self_dyadic_tests", std::move(selfDyadic)},
            {"variance_tables",
             results.variance ? varianceTables(*results.variance, "variable") : Json(nullptr)},
            {"matrices", std::move(matrices)}};
  // The keys "self_regression" and "constructs" are written in either case, null when the report
  // has no such part, so each report has the same set of keys.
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

// "group_size" is null unless the groups have equal sizes; the size of each single group stands in
// the problem's "groups" array.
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

// Estimates and standard errors are doubles here and go through doubleValue, so a value that is
// not finite becomes null. An empty second variable also becomes null.
Json componentTest(const ComponentTestRecord& r, const GroupIdentifiers& identifiers) {
  Json json{{"method", "lashley-bond"},
            {"group", r.group ? Json(*r.group) : Json(nullptr)},
            {"identifier", identifiers.of(r.group)},
            {"variable", r.variable},
            {"variable2", r.otherVariable.empty() ? Json(nullptr) : Json(r.otherVariable)},
            {"component", r.component},
            {"estimate", doubleValue(r.estimate)},
            {"standard_error", r.standardError ? doubleValue(*r.standardError) : Json(nullptr)}};
  // The presence of t decides between the two shapes: with it "test" is an object and there is no
  // "reason"; without it "test" is null and "reason" says why.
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

// The rows of an effect array as JSON text: one compact object a line, at the
// indentation of the problem's members' elements. A study of many groups has
// hundreds of thousands of such rows: they are written straight as text, a line
// each, which keeps the document readable and takes a fraction of the size and
// of the time of indented objects.
class RowsText {
 public:
  // The output is only referred to and must outlive this object. The calls go begin, the members,
  // end for each row, and finish once after the last row. Nothing checks this order; a forgotten
  // end would leave the object open and the text would not be JSON.
  explicit RowsText(BufferedText& out) : text_(out) {}
  RowsText& begin() {
    // Each row writes what separates it from the row before, so no row needs to know whether
    // another follows. The four spaces match the indent of 1 in documentText: the document's
    // members stand at 1, the problems at 2, their members at 3 and the elements of those at 4.
    // finish closes the array at 3.
    text_ += rows_++ == 0 ? "[\n    {" : ",\n    {";
    first_ = true;
    return *this;
  }
  void end() { text_ += '}'; }
  RowsText& text(const char* name, const std::string& value) {
    // Most names need no escaping: printable ASCII without quote or backslash.
    const bool plain = std::all_of(value.begin(), value.end(), [](char c) {
      // Bytes of UTF-8 beyond ASCII fail this test whether char is signed or not: as negative
      // values they lie below 0x20, as unsigned ones at 0x80 or above. They take the slower way
      // through the library.
      return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
    });
    // The replace handler puts a substitute for bytes that are not UTF-8; the library's default
    // would throw in the middle of a half-written document. The text made by dump lives until raw
    // has copied it.
    if (!plain) return raw(name, Json(value).dump(-1, ' ', false, Json::error_handler_t::replace));
    member(name);
    text_ += '"';
    text_ += value;
    text_ += '"';
    return *this;
  }
  RowsText& integer(const char* name, int value) {
    // The longest 32-bit int, -2147483648, takes 11 characters, so the buffer always suffices and
    // the error code need not be looked at.
    char digits[16];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    return raw(name, std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
  }
  // A 0 stands for no number and is written as null: 7 gives 7, 0 gives null. Use integer where a
  // 0 has to show as 0.
  RowsText& optionalInteger(const char* name, int value) {
    return value != 0 ? integer(name, value) : raw(name, "null");
  }
  RowsText& logical(const char* name, bool value) { return raw(name, value ? "true" : "false"); }
  // A stored value with 9 significant digits; null when there is none or it is not finite.
  RowsText& stored(const char* name, const std::optional<float>& value) {
    return raw(name, value && std::isfinite(*value) ? storedRealText(*value) : "null");
  }
  // A group or person: its identifier, or a card run's number.
  RowsText& key(const char* name, const EffectKey& key) {
    // The JSON type thus depends on the key: a string when there is an identifier, otherwise a
    // number or null.
    if (key.identifier) return text(name, *key.identifier);
    return optionalInteger(name, key.number);
  }
  // The code is written only beside an identifier; without one it is null, even if key.code holds
  // something.
  RowsText& code(const char* name, const EffectKey& key) {
    return key.identifier ? text(name, key.code) : raw(name, "null");
  }
  // Without any row begin has not written the opening bracket, so both brackets are written here.
  void finish() { text_ += rows_ == 0 ? "[]" : "\n   ]"; }

 private:
  // Writes the comma before each member but the row's first. The name is not escaped, so it must
  // be plain text without quotes or backslashes, as the literals below are.
  void member(const char* name) {
    if (!first_) text_ += ',';
    first_ = false;
    text_ += '"';
    text_ += name;
    text_ += "\":";
  }
  // The value goes out as it stands and must already be valid JSON, with its quotes if it is a
  // string.
  RowsText& raw(const char* name, std::string_view value) {
    member(name);
    text_ += value;
    return *this;
  }

  BufferedText& text_;
  // Counts the rows begun; 0 tells begin to open the array and finish to write an empty one.
  std::size_t rows_ = 0;
  bool first_ = true;
};

// A missing pointer and an undefined value both become null in a row; the reason for an undefined
// value is not carried along.
std::optional<float> reliability(const GuardedValue* value) {
  if (value == nullptr || value->undefined()) return std::nullopt;
  return value->raw;
}

// Each row is written as soon as forEachPersonEffect hands it over, so no list of rows is built.
// The order of the chained calls is the order of the members in the text. "person_number" is null
// for 0, while "group_number" is always a number.
void personEffects(const ProblemResults& p, BufferedText& out) {
  RowsText rows(out);
  forEachPersonEffect(p, [&rows](const PersonEffectRow& r) {
    rows.begin()
        .key("group", r.group)
        .integer("group_number", r.group.number)
        .key("person", r.person)
        .optionalInteger("person_number", r.person.number)
        .text("variable", *r.measure.name)
        .stored("actor_effect", r.actor)
        .stored("partner_effect", r.partner)
        .text("set", r.measure.set)
        .optionalInteger("position", r.position)
        .code("group_code", r.group)
        .code("person_code", r.person)
        .stored("self_rating", r.selfRating)
        .stored("self_deviation", r.selfDeviation)
        .stored("actor_reliability", reliability(r.actorReliability))
        .stored("partner_reliability", reliability(r.partnerReliability))
        .logical("dropped", r.dropped)
        .logical("removed", r.removed)
        .end();
  });
  rows.finish();
}

// Works like personEffects, but the actor's and partner's numbers go through integer, so a 0 would
// be written as 0 and not as null.
void dyadEffects(const ProblemResults& p, BufferedText& out) {
  RowsText rows(out);
  forEachDyadEffect(p, [&rows](const DyadEffectRow& r) {
    rows.begin()
        .key("group", r.group)
        .integer("group_number", r.group.number)
        .key("actor", r.actor)
        .integer("actor_number", r.actor.number)
        .key("partner", r.partner)
        .integer("partner_number", r.partner.number)
        .text("variable", *r.measure.name)
        .stored("score", r.score)
        .stored("relationship_effect", r.relationship)
        .logical("imputed", r.imputed)
        .text("set", r.measure.set)
        .code("group_code", r.group)
        .code("actor_code", r.actor)
        .code("partner_code", r.partner)
        .end();
  });
  rows.finish();
}

// Arrays of rows written in the place of a placeholder string once the rest of the
// document is made: the rows go straight to the sink as they are made.
struct SplicedRows {
  using Rows = std::function<void(BufferedText&)>;
  std::string prefix;  // of the placeholders, found nowhere else in the document
  std::vector<Rows> rows;

  // Keeps the callback for later and returns the string to stand in its place. The number is the
  // callback's index in rows: with the prefix "kolvan:rows:" the third call fills rows[2] and
  // returns "kolvan:rows:2". Whatever the callback refers to must live until write.
  Json placeholder(Rows written) {
    rows.push_back(std::move(written));
    return prefix + std::to_string(rows.size() - 1);
  }
  // The quotes belong to what is replaced, so that an array and not a string stands there
  // afterwards. The closing quote also keeps number 1 from matching number 12.
  std::string quoted(std::size_t k) const { return "\"" + prefix + std::to_string(k) + "\""; }
  // Whether every placeholder stands once in the document.
  bool eachOnce(const std::string& document) const {
    for (std::size_t k = 0; k < rows.size(); ++k) {
      const std::size_t at = document.find(quoted(k));
      if (at == std::string::npos || document.find(quoted(k), at + 1) != std::string::npos)
        return false;
    }
    return true;
  }
  // Needs a document that passed eachOnce, since a failed find is not handled here. Each search
  // starts behind the last placeholder, so their numbers must rise through the text: problem 1 has
  // 0 and 1, problem 2 has 2 and 3. This rests on ordered_json keeping the order of insertion;
  // sorted keys would put "dyad_effects" before "person_effects", and number 1 would no longer be
  // found after number 0.
  void write(const std::string& document, BufferedText& out) const {
    std::size_t from = 0;
    for (std::size_t k = 0; k < rows.size(); ++k) {
      const std::size_t at = document.find(quoted(k), from);
      out += std::string_view(document).substr(from, at - from);
      rows[k](out);
      from = at + quoted(k).size();
    }
    out += std::string_view(document).substr(from);
  }
};

Json persons(const GroupSummary& group) {
  Json list = Json::array();
  // One flag, dropped(), feeds both "dropped" and "removed"; group.removes() decides which of them
  // is true, so they are never true together. A person with either has null for a number.
  for (const PersonIdentifier& person : group.persons)
    list.push_back({{"person", person.identifier},
                    {"code", person.codeText()},
                    {"position", person.position},
                    {"number", person.dropped() ? Json(nullptr) : Json(person.number)},
                    {"dropped", person.dropped() && !group.removes()},
                    {"removed", person.dropped() && group.removes()}});
  return list;
}

Json problem(const ProblemResults& p, SplicedRows& spliced) {
  const GroupIdentifiers identifiers(p);
  Json constructs = Json::array();
  for (std::size_t c = 0; c < p.constructNames.size(); ++c) {
    Json indicators = Json::array();
    // constructOf gives for each dyadic variable the number of its construct, counted from 1,
    // hence c + 1. With {1, 2, 1} the first construct gets variables 0 and 2 and the second gets
    // variable 1; a 0 belongs to none. dyadicNames must be at least as long as constructOf.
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
      json["actor_reliability"] = guarded(e.actorReliability);
      json["partner_reliability"] = guarded(e.partnerReliability);
      estimates.push_back(std::move(json));
    }
    // The same test as in GroupIdentifiers; the two must stay alike, or a group could have an
    // identifier here and null in its reports.
    const bool table = !group.persons.empty();
    Json entry{{"group", group.number},
               {"identifier", textOrNull(group.identifier, table)},
               {"code", textOrNull(group.codeText(), table)},
               {"size", group.size},
               {"persons", persons(group)},
               {"estimates", std::move(estimates)}};
    if (group.missingRatings) entry["missing_ratings"] = missingRatings(*group.missingRatings);
    groups.push_back(std::move(entry));
  }
  Json groupReports = Json::array();
  for (const ReportResults& r : p.groupReports) groupReports.push_back(report(r, identifiers));
  Json json{{"problem", p.number},
            {"title", p.title},
            {"options", options(p.options)},
            {"variables",
             {{"dyadic", p.dyadicNames},
              {"personality", p.personalityNames},
              {"constructs", std::move(constructs)}}},
            {"groups", std::move(groups)},
            {"group_reports", std::move(groupReports)},
            {"pooled", p.pooled ? report(*p.pooled, identifiers) : Json(nullptr)},
            {"person_effects",
             spliced.placeholder([&p](BufferedText& out) { personEffects(p, out); })},
            {"dyad_effects", spliced.placeholder([&p](BufferedText& out) { dyadEffects(p, out); })}};
  // The key "component_tests" is missing only when there are neither such tests nor REML results;
  // with REML results but no components the array can be empty. The tests of componentTests come
  // first, then the REML components.
  if (!p.componentTests.empty() || p.reml) {
    Json tests = Json::array();
    for (const ComponentTestRecord& r : p.componentTests)
      tests.push_back(componentTest(r, identifiers));
    if (p.reml)
      for (const RemlComponentRecord& r : p.reml->components)
        tests.push_back(remlComponentJson(r, identifiers.of(r.group)));
    json["component_tests"] = std::move(tests);
  }
  if (p.reml) {
    Json fits = Json::array();
    for (const RemlFitRecord& r : p.reml->fits) fits.push_back(remlFitJson(r));
    json["reml"] = Json{{"fits", std::move(fits)}};
    // The correlations are added to the "reml" object made just above, and only when there are
    // some.
    if (!p.reml->personCorrelations.empty()) {
      Json correlations = Json::array();
      for (const RemlPersonCorrelation& r : p.reml->personCorrelations)
        correlations.push_back(remlPersonCorrelationJson(r, identifiers.of(r.group)));
      json["reml"]["person_correlations"] = std::move(correlations);
    }
  }
  return json;
}

Json variableColumns(const std::vector<VariableColumn>& columns) {
  Json list = Json::array();
  for (const VariableColumn& column : columns)
    list.push_back({{"column", column.column}, {"label", column.label}});
  return list;
}

// An empty text counts as not given and becomes null.
Json optionalText(const std::string& text) { return text.empty() ? Json(nullptr) : Json(text); }

Json tableMapping(const TableMapping& t) {
  Json persons = nullptr;
  // Without a persons file "persons" stays null, and whatever the other person fields hold is not
  // written.
  if (!t.personsFile.empty())
    persons = Json{{"file", t.personsFile},
                   {"group_column", t.personsGroupColumn},
                   {"person_column", t.personColumn},
                   {"variables", variableColumns(t.personVariables)},
                   {"skipped_columns", t.skippedPersonColumns}};
  // "minimum_ratings" has a number only when missing ratings are imputed; for another setting it
  // is null, whatever t.minimumRatings holds.
  return Json{{"file", t.file},
              {"format", t.format},
              {"separator", optionalText(t.separator)},
              {"decimal_mark", optionalText(t.decimalMark)},
              {"group_column", t.groupColumn},
              {"actor_column", t.actorColumn},
              {"partner_column", t.partnerColumn},
              {"self_ratings", t.selfRatings},
              {"variables", variableColumns(t.variables)},
              {"skipped_columns", t.skippedColumns},
              {"persons", std::move(persons)},
              {"value_labels", {{"groups", t.groupValueLabels}, {"persons", t.personValueLabels}}},
              {"options",
               {{"missing_ratings", t.missingRatings},
                {"minimum_ratings", t.missingRatings == "impute" ? Json(t.minimumRatings)
                                                                 : Json(nullptr)},
                {"missing_codes", t.missingCodes},
                {"constructs", optionalText(t.constructs)},
                {"reversed_variables", t.reversedVariables},
                {"reverse_limit", optionalText(t.reverseLimit)},
                {"value_range", optionalText(t.valueRange)}}}};
}

// The document with a placeholder for each array of effect rows.
std::string documentText(const RunResults& results, SplicedRows& spliced) {
  // The problems are made in their order here, which also numbers their placeholders in the order
  // of the text, as SplicedRows::write needs.
  Json problems = Json::array();
  for (const ProblemResults& p : results.problems) problems.push_back(problem(p, spliced));
  const Json document{{"format", "kolvan-results"},
                      {"format_version", kFormatVersion},
                      {"program", {{"name", "kolvan"}, {"version", results.programVersion}}},
                      {"input_files", results.inputFiles},
                      {"listing_file", results.listingFile},
                      {"table", results.table ? tableMapping(*results.table) : Json(nullptr)},
                      {"problems", std::move(problems)}};
  // Names come from the user's files: bytes that are not UTF-8 are replaced, not refused.
  return document.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace

void writeResultsJson(const RunResults& results, const TextSink& sink) {
  // The effect rows are written apart, in place of their placeholders; a placeholder that a
  // name of the user's files happens to hold as well is made longer.
  for (std::string prefix = "kolvan:rows:";; prefix += '#') {
    // Each try starts with an empty SplicedRows, so that the numbers begin at 0 again and no
    // callback is kept twice. The loop ends because a finite set of names cannot hold prefixes of
    // every length.
    SplicedRows spliced{prefix, {}};
    const std::string text = documentText(results, spliced);
    // Checked before anything reaches the sink, so a repeated try leaves no partial output. If a
    // problem's title is exactly "kolvan:rows:0", that string stands twice in the text, and the
    // next try uses "kolvan:rows:#0".
    if (!spliced.eachOnce(text)) continue;
    BufferedText out(sink);
    spliced.write(text, out);
    // BufferedText has no destructor that flushes, so without this call whatever was gathered
    // since the last full piece would be lost; for a small document that is the whole text.
    out.flush();
    return;
  }
}

// The sink refers to the local text, and BufferedText refers to the sink; both last until
// writeResultsJson returns. The whole document is held in memory here, effect rows included.
std::string resultsJson(const RunResults& results) {
  std::string text;
  writeResultsJson(results, appendingTo(text));
  return text;
}

}  // namespace kolvan
