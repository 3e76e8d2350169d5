// kolvan table --estimator reml: the likelihood section after the moment listing, its records,
// the combinations refused, and the faults that leave a group without estimates or stop a run.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../RunHarness.h"

namespace kolvan::testing {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

const char* const kSection = "RESTRICTED MAXIMUM LIKELIHOOD ESTIMATES";

struct TableRun {
  ConsoleRun run;
  Json results;
  std::string listing;
  fs::path folder;
};

TableRun runTable(const std::string& csv, std::vector<std::string> options) {
  TableRun result;
  result.folder = freshFolder();
  writeWholeFile(result.folder / "data.csv", csv);
  std::vector<std::string> arguments{
      "table",  "data.csv", "--group",      "team",      "--actor",     "rater",     "--partner",
      "target", "--json",   "results.json", "--listing", "listing.txt", "--threads", "2"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  result.run = runWithArguments(arguments, result.folder);
  if (fs::exists(result.folder / "results.json"))
    result.results = Json::parse(readWholeFile(result.folder / "results.json"));
  if (fs::exists(result.folder / "listing.txt"))
    result.listing = readWholeFile(result.folder / "listing.txt");
  return result;
}

std::string bundledTable() {
  return readWholeFile(fs::path(KOLVAN_EXAMPLES) / "missing-ratings" / "data.csv");
}

// The method-reml record of a component of the pooled fit (group null) or of a group.
const Json* remlRecord(const Json& problem, const std::string& variable,
                       const std::string& component, const Json& group = nullptr) {
  for (const Json& r : problem["component_tests"])
    if (r["method"] == "reml" && r["variable"] == variable && r["variable2"].is_null() &&
        r["component"] == component && r["group"] == group)
      return &r;
  return nullptr;
}

const Json* pooledFit(const Json& problem, const std::string& variable) {
  for (const Json& f : problem["reml"]["fits"])
    if (f["group"].is_null() && f["variable"] == variable && f["variable2"].is_null()) return &f;
  return nullptr;
}

// The bundled example's pooled fits against tests/estimation/reml_reference.py (its section
// "examples/missing-ratings, ... without person effects": both person variances end at 0).
TEST(RemlRun, BundledMissingRatingsAgreeWithTheDenseComputation) {
  const TableRun table = runTable(bundledTable(), {"--estimator", "reml", "--csv", "tables"});
  ASSERT_EQ(table.run.status, 0) << table.run.errors;
  const Json& problem = table.results["problems"][0];
  struct Expected {
    const char* variable;
    double logLikelihood, relationship, relationshipError, covariance, covarianceError, z;
  };
  for (const Expected& e : {Expected{"like", -53.8098842322, 2.01361701, 0.39715831, 0.84184200,
                                     0.40258453, 2.09109374},
                            Expected{"trust", -55.3994876810, 1.83109625, 0.32985303, 0.27522132,
                                     0.33222870, 0.82840922}}) {
    SCOPED_TRACE(e.variable);
    const Json* fit = pooledFit(problem, e.variable);
    ASSERT_NE(fit, nullptr);
    EXPECT_TRUE((*fit)["converged"].get<bool>());
    EXPECT_EQ((*fit)["groups"], 3);
    EXPECT_NEAR((*fit)["log_likelihood"].get<double>(), e.logLikelihood, 1e-7);
    const Json* relationship = remlRecord(problem, e.variable, "relationship_variance");
    const Json* covariance = remlRecord(problem, e.variable, "relationship_covariance");
    ASSERT_TRUE(relationship && covariance);
    EXPECT_NEAR((*relationship)["estimate"].get<double>(), e.relationship, 1e-4 * e.relationship);
    EXPECT_NEAR((*relationship)["standard_error"].get<double>(), e.relationshipError, 1e-5);
    EXPECT_NEAR((*covariance)["estimate"].get<double>(), e.covariance, 1e-4);
    EXPECT_NEAR((*covariance)["standard_error"].get<double>(), e.covarianceError, 1e-5);
    EXPECT_NEAR((*covariance)["test"]["value"].get<double>(), e.z, 1e-3);
    EXPECT_EQ((*covariance)["test"]["statistic"], "z");
    // The person variances on the boundary: 0, no standard error, a likelihood ratio of 0.
    for (const char* variance : {"actor_variance", "partner_variance"}) {
      const Json* r = remlRecord(problem, e.variable, variance);
      ASSERT_NE(r, nullptr);
      EXPECT_EQ((*r)["estimate"], 0.0);
      EXPECT_TRUE((*r)["boundary"].get<bool>());
      EXPECT_TRUE((*r)["standard_error"].is_null());
      EXPECT_EQ((*r)["test"]["statistic"], "likelihood_ratio");
      EXPECT_EQ((*r)["test"]["p"], 1.0);
    }
  }
  // Team B (group 2) lacks the dyad of gus and ida: each gives and receives 3 of 4 ratings.
  const Json& fits = problem["reml"]["fits"];
  const Json& teamB = fits[1];
  ASSERT_EQ(teamB["group_identifier"], "B");
  EXPECT_EQ(teamB["ratings"], 18);
  EXPECT_EQ(teamB["person_ratings"][1], (Json{{"person", "gus"}, {"given", 3}, {"received", 3}}));
  EXPECT_NE(
      table.listing.find("RATINGS GIVEN/RECEIVED: fay 4/4, gus 3/3, hal 4/4, ida 3/3, jon 4/4"),
      std::string::npos);
  // The listing's pooled line of the relationship variance of like, and the CSV records.
  EXPECT_NE(table.listing.find("RELATIONSHIP VARIANCE        2.014      0.3972     Z       5.070  "
                               "0.0000 *"),
            std::string::npos);
  const std::string csv = readWholeFile(table.folder / "tables" / "component_tests.csv");
  EXPECT_NE(csv.find("1,\"reml\",\"pooled\",NA,NA,\"like\",NA,\"relationship_variance\",2.01361"),
            std::string::npos);
  EXPECT_NE(readWholeFile(table.folder / "tables" / "reml_fits.csv")
                .find("1,\"group\",2,\"B\",\"like\",NA,1,5,18,TRUE,TRUE,NA,"),
            std::string::npos);
}

// The moment listing is the one --missing impute gives, byte for byte: the section follows
// END OF PROCESSING, before the table's columns and identifiers.
TEST(RemlRun, TheMomentListingStaysAsItWas) {
  const TableRun moments = runTable(bundledTable(), {"--missing", "impute", "--multivariate"});
  const TableRun reml = runTable(bundledTable(), {"--estimator", "reml", "--multivariate"});
  ASSERT_EQ(moments.run.status, 0) << moments.run.errors;
  ASSERT_EQ(reml.run.status, 0) << reml.run.errors;
  const auto start = reml.listing.find(std::string("\n\n\n                     ") + kSection);
  const auto end = reml.listing.find("                     COLUMNS OF THE TABLE");
  ASSERT_NE(start, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(reml.listing.substr(0, start + 1) + reml.listing.substr(end - 2), moments.listing);
  EXPECT_GT(start, reml.listing.find("END OF PROCESSING FOR   3 GROUPS"));
  EXPECT_NE(reml.listing.find("VARIABLES: like WITH trust"), std::string::npos);
  EXPECT_EQ(moments.listing.find(kSection), std::string::npos);
  // The moment records are those of the impute run; the likelihood ones are added.
  Json withoutReml = reml.results;
  withoutReml["problems"][0].erase("reml");
  withoutReml["problems"][0].erase("component_tests");
  withoutReml.erase("listing_file");
  Json plain = moments.results;
  plain.erase("listing_file");
  EXPECT_EQ(withoutReml, plain);
}

// Scores times 10 plus 3: variances and covariances times 100, tests and correlations as they
// were.
TEST(RemlRun, NoResultDependsOnTheUnitOfTheScores) {
  std::string scaled;
  for (const std::string& line : splitLines(bundledTable())) {
    if (line.rfind("team", 0) == 0) {
      scaled += line + "\n";
      continue;
    }
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
      fields.push_back(line.substr(start, comma - start));
    fields.push_back(line.substr(start));
    for (std::size_t f = 3; f < fields.size(); ++f)
      if (!fields[f].empty()) fields[f] = std::to_string(10.0 * std::stod(fields[f]) + 3.0);
    scaled +=
        fields[0] + "," + fields[1] + "," + fields[2] + "," + fields[3] + "," + fields[4] + "\n";
  }
  const TableRun plain = runTable(bundledTable(), {"--estimator", "reml", "--multivariate"});
  const TableRun times10 = runTable(scaled, {"--estimator", "reml", "--multivariate"});
  ASSERT_EQ(plain.run.status, 0) << plain.run.errors;
  ASSERT_EQ(times10.run.status, 0) << times10.run.errors;
  const Json& a = plain.results["problems"][0]["component_tests"];
  const Json& b = times10.results["problems"][0]["component_tests"];
  ASSERT_EQ(a.size(), b.size());
  const auto near = [](const Json& x, const Json& y, double factor, double tolerance) {
    if (x.is_null() || y.is_null()) return x.is_null() && y.is_null();
    const double u = factor * x.get<double>();
    return std::abs(u - y.get<double>()) <= tolerance * std::max(1.0, std::abs(u));
  };
  for (std::size_t k = 0; k < a.size(); ++k) {
    SCOPED_TRACE(a[k].dump());
    ASSERT_EQ(a[k]["component"], b[k]["component"]);
    const bool correlation = a[k]["component"].get<std::string>().ends_with("_correlation");
    const double factor = correlation ? 1.0 : 100.0;
    // On the edge of singular person covariances the likelihood is flat: the fits stop within
    // their tolerance of the same point.
    const double tolerance = a[k]["boundary"].get<bool>() ? 1e-3 : 1e-4;
    EXPECT_TRUE(near(a[k]["estimate"], b[k]["estimate"], factor, tolerance));
    EXPECT_TRUE(near(a[k]["standard_error"], b[k]["standard_error"], factor, 1e-4));
    EXPECT_EQ(a[k]["boundary"], b[k]["boundary"]);
    if (a[k]["test"].is_null()) {
      EXPECT_TRUE(b[k]["test"].is_null());
      continue;
    }
    EXPECT_TRUE(near(a[k]["test"]["value"], b[k]["test"]["value"], 1.0, 1e-3));
    EXPECT_TRUE(near(a[k]["test"]["p"], b[k]["test"]["p"], 1.0, 1e-3));
  }
}

TEST(RemlRun, CombinationsWithoutMeaningAreRefused) {
  for (const std::vector<std::string>& options : {std::vector<std::string>{"--jackknife"},
                                                  {"--missing", "drop"},
                                                  {"--drop-incomplete"},
                                                  {"--no-reciprocity"}}) {
    std::vector<std::string> arguments{"--estimator", "reml"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const TableRun table = runTable(bundledTable(), arguments);
    EXPECT_EQ(table.run.status, 2) << options[0];
    EXPECT_NE(table.run.errors.find("cannot be used with --estimator reml"), std::string::npos)
        << table.run.errors;
  }
  const TableRun unknown = runTable(bundledTable(), {"--estimator", "ml"});
  EXPECT_EQ(unknown.run.status, 2);
  EXPECT_NE(unknown.run.errors.find("expected one of moments, reml"), std::string::npos);
}

// A team of 4 with 6 ratings has no fit of its own but stays in the pooled fit; a variable whose
// ratings all agree leaves no pooled fit and stops the run with the reason in the listing.
TEST(RemlRun, AGroupWithoutItsOwnFitStaysInThePooledFitAndAPooledFaultStopsTheRun) {
  const std::string fourth = "D,w,x,3,4\nD,x,y,2,2\nD,y,z,5,1\nD,z,w,4,4\nD,w,y,1,3\nD,y,w,2,5\n";
  const TableRun table = runTable(bundledTable() + fourth, {"--estimator", "reml"});
  ASSERT_EQ(table.run.status, 0) << table.run.errors;
  const Json& problem = table.results["problems"][0];
  const Json& teamD = problem["reml"]["fits"][3];
  ASSERT_EQ(teamD["group_identifier"], "D");
  EXPECT_FALSE(teamD["fitted"].get<bool>());
  EXPECT_TRUE(teamD["in_pooled_fit"].get<bool>());
  EXPECT_NE(teamD["failure"].get<std::string>().find("group 'D' has too few observed ratings"),
            std::string::npos);
  EXPECT_EQ((*pooledFit(problem, "like"))["groups"], 4);
  EXPECT_EQ(remlRecord(problem, "like", "relationship_variance", 4), nullptr);
  EXPECT_NE(table.listing.find("GROUP   4: D   4 PERSONS, 6 RATINGS\n"), std::string::npos);
  EXPECT_NE(table.listing.find("NO ESTIMATES OF ITS OWN (IN THE POOLED FIT): group 'D'"),
            std::string::npos);

  std::string same;
  for (const std::string& line : splitLines(bundledTable())) {
    const auto third = line.find(',', line.find(',', line.find(',') + 1) + 1);
    const auto fourthComma = line.find(',', third + 1);
    const bool header = line.rfind("team", 0) == 0;
    const bool empty = fourthComma == third + 1;
    same += header || empty ? line + "\n"
                            : line.substr(0, third + 1) + "3" + line.substr(fourthComma) + "\n";
  }
  const TableRun stopped = runTable(same, {"--estimator", "reml"});
  EXPECT_EQ(stopped.run.status, 1);
  EXPECT_NE(stopped.run.errors.find("processing discontinued, see listing.txt"), std::string::npos);
  EXPECT_NE(
      stopped.listing.find("RESTRICTED MAXIMUM LIKELIHOOD ESTIMATES: data.csv: the likelihood "
                           "estimates of 'like': every rating of a variable has the same "
                           "value\n\n      FATAL ERROR ENCOUNTERED"),
      std::string::npos);
  EXPECT_FALSE(fs::exists(stopped.folder / "results.json"));
}

}  // namespace
}  // namespace kolvan::testing
