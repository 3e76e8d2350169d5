// The JSON and CSV writers on a record built here: p values next to each t
// (one-tailed for variances, two-tailed otherwise), stored floats written
// with 9 significant digits, undefined and clamped correlations, missing
// values as null and NA.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "analysis/ResultRecords.h"
#include "report/results/ResultQuantities.h"
#include "report/results/ResultsCsv.h"
#include "report/results/ResultsJson.h"

namespace kolvan {
namespace {

using Json = nlohmann::json;

// Student's t in closed form, the independent route for the p values:
//   df 1 (Cauchy): P(T >= t) = 1/2 - atan(t)/pi
//   df 2:          P(T >= t) = 1/2 - t / (2 sqrt(t^2 + 2))
double cauchyUpperTail(double t) { return 0.5 - std::atan(t) / 3.14159265358979323846; }
// A negative t gives more than one half, as an upper tail should. For t = 1 it is 1/2 - 1 / (2
// sqrt(3)) = 0.2113; a two-tailed p is twice the value at |t|.
double twoDfUpperTail(double t) { return 0.5 - t / (2.0 * std::sqrt(t * t + 2.0)); }

// The raw value is stored as it is even when it is flagged as clamped: 1.25 goes in and the
// writers must print 1.25, not 1.
GuardedValue defined(float raw, bool clamped = false) { return {raw, clamped, ""}; }

// A test as the analysis decides it, from its t (and the estimate's standard error).
TestResult decided(float t, int df, TestSides sides, std::optional<double> estimate = {},
                   std::optional<double> standardError = {}, std::string reason = {}) {
  return decideTest({t, df, sides, estimate, standardError, std::move(reason)});
}

RunResults handMadeRun() {
  VarianceTableRow row;
  row.name = "LIKING";
  row.actorVariance = 0.1f;
  row.partnerVariance = 1.0f / 3.0f;
  row.relationshipVariance = 123456789.0f;
  row.actorPartnerCovariance = -0.25f;
  row.relationshipCovariance = std::numeric_limits<float>::quiet_NaN();
  row.actorShare = 0.25;
  row.partnerShare = 0.5;
  row.relationshipShare = 0.25;
  row.actorReliability = defined(0.5f);
  row.partnerReliability = {0.0f, false, "partner variance at or below 1.0e-5"};
  row.actorPartnerCorrelation = defined(1.25f, true);
  row.relationshipCorrelation = {0.0f, false, "relationship variance at or below 1.0e-5"};
  row.actorVarianceMark = {'*', ' '};
  row.actorPartnerMark = {'*', '?'};
  // Not significant at t = 1 (df 2) by the listing's rule; marked here all the same, to show
  // that the writers copy the record's marks and decisions.
  row.actorVarianceTest = decided(1.0f, 2, TestSides::One, 0.1, 0.1);
  row.actorVarianceTest->significant = true;
  row.partnerVarianceTest = decided(-1.0f, 1, TestSides::One);
  row.actorPartnerTest = decided(-2.5f, 2, TestSides::Two);
  row.actorPartnerTest->significant = true;
  row.relationshipCovarianceTest = decided(12.706f, 1, TestSides::Two);

  ReportResults pooled;
  pooled.variance = VarianceTableValues{{row}, 6.0f, false, false};
  pooled.selfDyadicTests.push_back(
      {1, "LIKING", 5.0f, 4.5f, decided(0.0f, 0, TestSides::Two, 0.5, {}, "one group")});

  ProblemResults problem;
  problem.number = 1;
  problem.title = "A \"QUOTED\", TITLE";
  problem.options.dyadicCount = 1;
  problem.options.groupCount = 1;
  problem.dyadicNames = {"LIKING"};
  problem.groups.push_back({1, 5, {{"LIKING", 0.1f, 0.2f, 0.3f, 0.4f, 0.5f}}});
  problem.pooled = std::move(pooled);

  RunResults run;
  run.programVersion = "1.2.3";
  run.problems.push_back(std::move(problem));
  return run;
}

// A reference into the run, so changes through it reach the record. The run must have a problem
// with a group, because front() on an empty vector is undefined.
GroupSummary& problemGroup(RunResults& run) { return run.problems.front().groups.front(); }

// Returns a reference into the document, which has to outlive it. On a const Json the [] operator
// does not create missing keys, so the whole path must be there.
const Json& pooledRow(const Json& document) {
  return document["problems"][0]["pooled"]["variance_tables"]["rows"][0];
}

TEST(ResultsJson, PValuesAreOneTailedForVariancesAndTwoTailedOtherwise) {
  const Json document = Json::parse(resultsJson(handMadeRun()));
  const Json& row = pooledRow(document);
  // The tests are held by reference, which works because the parsed document lives until the end
  // of the test.
  struct Case {
    const Json& test;
    double p;
    double tolerance;
    const char* tails;
    const char* source;
  };
  // The third p is 1 - 2.5 / sqrt(8.25) = 0.1296. The fourth has the wider tolerance because
  // 12.706 is itself a rounded table value.
  const Case cases[] = {
      {row["actor_variance"]["test"], twoDfUpperTail(1.0), 1e-12, "one", "df 2 closed form"},
      {row["partner_variance"]["test"], 0.75, 1e-12, "one", "df 1, exact: 1/2 + atan(1)/pi"},
      {row["actor_partner_covariance"]["test"], 2.0 * twoDfUpperTail(2.5), 1e-12, "two",
       "df 2 closed form, 1 - 2.5/sqrt(8.25)"},
      {row["relationship_covariance"]["test"], 0.05, 1e-5, "two",
       "published table: df 1, two-tailed 0.05 at 12.706"},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.test["p"].get<double>(), c.p, c.tolerance) << c.source;
    EXPECT_EQ(c.test["tails"], c.tails) << c.source;
  }
  // Ties the exact 0.75 used above to the closed form: atan(-1) is -pi/4, so 1/2 + 1/4.
  EXPECT_NEAR(cauchyUpperTail(-1.0), 0.75, 1e-15);
  // The reciprocity correlation carries the test of its covariance.
  EXPECT_EQ(row["actor_partner_correlation"]["test"], row["actor_partner_covariance"]["test"]);
  // Without degrees of freedom there is no p.
  EXPECT_TRUE(document["problems"][0]["pooled"]["self_dyadic_tests"][0]["test"]["p"].is_null());
}

TEST(ResultsJson, StoredValuesUndefinedAndClampedCorrelations) {
  // The digits are searched in the text before it is parsed, since parsing keeps only the number
  // and not how it was written.
  const std::string text = resultsJson(handMadeRun());
  // 9 significant digits of the floats nearest 0.1, 1/3 and 123456789.
  EXPECT_NE(text.find("\"estimate\": 0.100000001"), std::string::npos);
  EXPECT_NE(text.find("\"estimate\": 0.333333343"), std::string::npos);
  EXPECT_NE(text.find("\"estimate\": 123456792.0"), std::string::npos);
  const Json document = Json::parse(text);
  const Json& row = pooledRow(document);
  // Nine significant digits are enough to get the same float back, so this comparison is exact.
  EXPECT_EQ(static_cast<float>(row["partner_variance"]["estimate"].get<double>()), 1.0f / 3.0f);
  EXPECT_TRUE(row["relationship_covariance"]["estimate"].is_null());  // not finite

  EXPECT_EQ(row["actor_partner_correlation"]["value"], 1.25);
  EXPECT_EQ(row["actor_partner_correlation"]["clamped"], true);
  EXPECT_EQ(row["actor_partner_correlation"]["mark"], "*?");
  EXPECT_TRUE(row["relationship_correlation"]["value"].is_null());
  EXPECT_EQ(row["relationship_correlation"]["reason"], "relationship variance at or below 1.0e-5");
  EXPECT_TRUE(row["partner_reliability"]["value"].is_null());
  EXPECT_EQ(row["actor_reliability"]["value"], 0.5);
  EXPECT_EQ(row["actor_variance"]["mark"], "*");
  EXPECT_FALSE(row.contains("self_variance"));  // no self measures
  EXPECT_EQ(document["program"]["version"], "1.2.3");
  EXPECT_EQ(document["problems"][0]["title"], "A \"QUOTED\", TITLE");
}

// t(0.975, 2) in closed form: (2p - 1) / sqrt(2 p (1 - p)) with p = 0.975, 0.95 / sqrt(0.04875).
constexpr double kCritical2 = 4.302652729749464;

TEST(ResultsJson, IntervalsAndStandardErrorsBesideTheTests) {
  const Json document = Json::parse(resultsJson(handMadeRun()));
  const Json& actor = pooledRow(document)["actor_variance"]["test"];
  EXPECT_DOUBLE_EQ(actor["standard_error"].get<double>(), 0.1);
  EXPECT_NEAR(actor["lower_95"].get<double>(), 0.1 - 0.1 * kCritical2, 1e-12);
  EXPECT_NEAR(actor["upper_95"].get<double>(), 0.1 + 0.1 * kCritical2, 1e-12);
  // A test without a standard error (a correlation's) has no interval.
  const Json& partner = pooledRow(document)["partner_variance"]["test"];
  EXPECT_TRUE(partner["standard_error"].is_null());
  EXPECT_TRUE(partner["lower_95"].is_null());
  EXPECT_FALSE(partner.contains("reason"));
}

TEST(ResultsWriters, UndefinedTestsHaveNoTAndSayWhy) {
  RunResults run = handMadeRun();
  VarianceTableRow& row = run.problems[0].pooled->variance->rows[0];
  row.relationshipVarianceTest =
      decided(0.0f, 2, TestSides::One, 123456789.0, 0.0, "the estimates do not vary");
  const Json document = Json::parse(resultsJson(run));
  const Json& test = pooledRow(document)["relationship_variance"]["test"];
  EXPECT_TRUE(test["t"].is_null());
  EXPECT_TRUE(test["p"].is_null());
  EXPECT_TRUE(test["lower_95"].is_null());
  EXPECT_EQ(test["df"], 2);
  EXPECT_EQ(test["significant"], false);
  EXPECT_EQ(test["reason"], "the estimates do not vary");
  // One group: no degrees of freedom, no t.
  const Json& selfDyadic = document["problems"][0]["pooled"]["self_dyadic_tests"][0]["test"];
  EXPECT_TRUE(selfDyadic["t"].is_null());
  EXPECT_EQ(selfDyadic["reason"], "one group");

  std::string variance;
  for (const CsvFile& file : resultsCsv(run))
    if (file.name == "variance_tables.csv") variance = file.text;
  const auto at = variance.find(",\"relationship_variance\",");
  ASSERT_NE(at, std::string::npos);
  const std::string line = variance.substr(at, variance.find('\n', at) - at);
  // t NA, df 2, p NA, one-tailed, not significant, no mark, no standard error or interval.
  EXPECT_NE(
      line.find(",NA,2,NA,\"one\",FALSE,NA,NA,NA,NA,\"undefined: the estimates do not vary\""),
      std::string::npos)
      << line;
}

// The one description of the quantities drives both writers: every quantity it names is a
// member of a JSON row and a quantity of variance_tables.csv (with self values and
// reliabilities, which switch the last ones on).
TEST(ResultsWriters, EveryDescribedQuantityIsWritten) {
  RunResults run = handMadeRun();
  run.problems[0].pooled->variance->hasSelfValues = true;
  const Json row = pooledRow(Json::parse(resultsJson(run)));
  std::string variance;
  for (const CsvFile& file : resultsCsv(run))
    if (file.name == "variance_tables.csv") variance = file.text;
  std::size_t described = 0;
  for (const VarianceQuantity& q : varianceQuantities()) {
    const std::string name(q.name);
    EXPECT_TRUE(row.contains(name)) << name;
    EXPECT_NE(variance.find(",\"" + name + "\","), std::string::npos) << name;
    if (!q.shareName.empty()) {
      EXPECT_TRUE(row[name].contains("share")) << name;
      EXPECT_NE(variance.find(",\"" + std::string(q.shareName) + "\","), std::string::npos);
    }
    ++described;
  }
  EXPECT_EQ(row.size(), described + 1);  // and the variable's name
}

// The rows of one quantity in variance_tables.csv.
std::string csvRow(const std::string& text, const std::string& quantity) {
  // The quotes and commas make the name match a whole field, so "actor_variance" is not found
  // inside a longer name. The first such row is returned, or an empty string if there is none.
  const auto at = text.find(",\"" + quantity + "\",");
  if (at == std::string::npos) return "";
  // Goes back to the line break before the match. Without one, npos + 1 wraps to 0, the start of
  // the text.
  const auto start = text.rfind('\n', at) + 1;
  return text.substr(start, text.find('\n', at) - start);
}

TEST(ResultsCsv, TestsMarksAndMissingValues) {
  const std::vector<CsvFile> files = resultsCsv(handMadeRun());
  ASSERT_EQ(files.size(), 18u);
  const std::string* variance = nullptr;
  for (const CsvFile& file : files)
    if (file.name == "variance_tables.csv") variance = &file.text;
  ASSERT_NE(variance, nullptr);
  EXPECT_EQ(variance->substr(0, variance->find('\n')),
            "problem,report,group,group_identifier,level,variable,quantity,estimate,note,t,df,p,"
            "tails,significant,mark,standard_error,lower_95,upper_95,test_note");
  const std::string actor = csvRow(*variance, "actor_variance");
  EXPECT_EQ(
      actor.rfind("1,\"pooled\",NA,NA,\"variables\",\"LIKING\",\"actor_variance\",0.100000001,NA,"
                  "1,2,0.2113248",
                  0),
      0u)
      << actor;  // p = 1/2 - 1/(2 sqrt(3)) = 0.21132487 (df 2 closed form)
  EXPECT_NE(actor.find(",\"one\",TRUE,NA"), std::string::npos) << actor;
  // The mark, then the standard error and the interval of the actor variance's test.
  EXPECT_NE(csvRow(*variance, "actor_share").find(",TRUE,\"*\",0.1,"), std::string::npos);
  EXPECT_NE(csvRow(*variance, "actor_partner_correlation").find(",1.25,\"clamped\",-2.5,2,"),
            std::string::npos);
  EXPECT_NE(csvRow(*variance, "relationship_correlation")
                .find(",NA,\"undefined: relationship variance at or below 1.0e-5\","),
            std::string::npos);
  EXPECT_NE(csvRow(*variance, "relationship_covariance").find(",NA,NA,12.7060003,1,"),
            std::string::npos);
  // No test of the relationship variance: NA in the five test columns.
  EXPECT_NE(csvRow(*variance, "relationship_variance").find("123456792,NA,NA,NA,NA,NA,NA,NA"),
            std::string::npos);
}

// A group estimated with missing ratings: five persons as read, the third
// ("c,1" with a comma) removed, two cells imputed.
TEST(ResultsWriters, MissingRatingsOfAGroup) {
  RunResults run = handMadeRun();
  using State = RatingCellState;
  const State o = State::Observed, i = State::Imputed, r = State::Removed, d = State::Diagonal;
  problemGroup(run).size = 4;
  problemGroup(run).missingRatings = MissingRatingsRecord{
      2,
      true,
      {"c,1"},
      {{d, o, r, o, o}, {o, d, r, i, o}, {r, r, d, r, r}, {o, o, r, d, i}, {o, o, r, o, d}},
      1};

  const Json document = Json::parse(resultsJson(run));
  EXPECT_EQ(document["problems"][0]["groups"][0]["missing_ratings"],
            Json::parse(R"({"imputed_cells": 2, "most_advised_cells": 1, "more_than_advised": true,
                            "used_fallback": true, "removed_persons": ["c,1"],
                            "cells": ["-oroo", "o-rio", "rr-rr", "oor-i", "ooro-"]})"));

  std::string ratings, removed, cells;
  for (const CsvFile& file : resultsCsv(run)) {
    if (file.name == "missing_ratings.csv") ratings = file.text;
    if (file.name == "removed_persons.csv") removed = file.text;
    if (file.name == "missing_cells.csv") cells = file.text;
  }
  // A card run has no identifiers: NA beside every number.
  EXPECT_EQ(ratings,
            "problem,group,group_identifier,persons,size,imputed_cells,most_advised_cells,"
            "more_than_advised,used_fallback\n"
            "1,1,NA,5,4,2,1,TRUE,TRUE\n");
  EXPECT_EQ(removed, "problem,group,group_identifier,position,person\n1,1,NA,3,\"c,1\"\n");
  std::string expectedCells =
      "problem,group,group_identifier,rater,rater_identifier,target,target_identifier,state\n";
  for (int rater = 1; rater <= 5; ++rater)
    for (int target = 1; target <= 5; ++target) {
      const bool removedCell = rater != target && (rater == 3 || target == 3);
      const bool imputedCell = (rater == 2 && target == 4) || (rater == 4 && target == 5);
      if (removedCell || imputedCell)
        expectedCells += "1,1,NA," + std::to_string(rater) + ",NA," + std::to_string(target) +
                         (removedCell ? ",NA,\"removed\"\n" : ",NA,\"imputed\"\n");
    }
  EXPECT_EQ(cells, expectedCells);
}

// The effects of a group of 60 persons in 10 variables: 35,400 ordered pairs' rows, several
// megabytes, reach the sink in pieces of about a megabyte, never as one text; the pieces make
// the same document and files as the whole texts.
TEST(ResultsWriters, EffectRowsReachTheirSinkPieceByPiece) {
  RunResults run = handMadeRun();
  ProblemResults& problem = run.problems.front();
  problem.dyadicNames.clear();
  GroupSummary& group = problemGroup(run);
  group.variables.clear();
  GroupEffectsRecord effects;
  effects.persons = 60;
  for (int v = 1; v <= 10; ++v) {
    problem.dyadicNames.push_back("V" + std::to_string(v));
    group.variables.push_back({problem.dyadicNames.back()});
    MeasureEffects& measure = effects.measures.emplace_back();
    measure.index = v;
    measure.actor.assign(60, 0.25f);
    measure.partner.assign(60, -0.5f);
    measure.score.assign(60 * 60, 3.0f);
    measure.relationship.assign(60 * 60, 0.125f);
  }
  group.effects = effects;
  struct Pieces {
    std::size_t count = 0;
    std::size_t largest = 0;
    std::string text;
  };
  const auto collect = [](Pieces& pieces) {
    return [&pieces](std::string_view piece) {
      ++pieces.count;
      pieces.largest = std::max(pieces.largest, piece.size());
      pieces.text += piece;
    };
  };
  Pieces json;
  writeResultsJson(run, collect(json));
  EXPECT_EQ(json.text, resultsJson(run));
  EXPECT_EQ(Json::parse(json.text)["problems"][0]["dyad_effects"].size(), 60u * 59u * 10u);
  EXPECT_GT(json.text.size(), 3u << 20);
  EXPECT_GE(json.count, 3u);
  EXPECT_LT(json.largest, (1u << 20) + 4096u);
  for (const CsvOutput& output : resultsCsvOutputs(run)) {
    if (output.name != "dyad_effects.csv") continue;
    Pieces csv;
    output.write(collect(csv));
    EXPECT_EQ(std::count(csv.text.begin(), csv.text.end(), '\n'), 1 + 60 * 59 * 10);
    EXPECT_GE(csv.count, 2u);
    EXPECT_LT(csv.largest, (1u << 20) + 4096u);
  }
}

}  // namespace
}  // namespace kolvan
