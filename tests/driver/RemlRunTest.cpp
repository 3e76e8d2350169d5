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
  // Both person variances are 0 in the pooled fit: every prediction of a person effect is 0.
  EXPECT_EQ(teamB["person_ratings"][1], (Json{{"person", "gus"},
                                              {"given", 3},
                                              {"received", 3},
                                              {"actor_prediction", 0.0},
                                              {"partner_prediction", 0.0}}));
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

// A table of group, actor, partner and two variables with every value times 10 plus 3.
std::string timesTenPlusThree(const std::string& table) {
  std::string scaled;
  bool header = true;
  for (const std::string& line : splitLines(table)) {
    if (header) {
      scaled += line + "\n";
      header = false;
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
  return scaled;
}

// Scores times 10 plus 3: variances and covariances times 100, tests and correlations as they
// were.
TEST(RemlRun, NoResultDependsOnTheUnitOfTheScores) {
  const std::string scaled = timesTenPlusThree(bundledTable());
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

// Self ratings and personality values with the predicted person effects: the bundled
// self-and-personality example with five ratings, a self rating and a personality value taken
// out (tests/data/reml-self-and-personality), against `tests/estimation/reml_reference.py
// predictions`, which fits the pooled model numerically, predicts the effects with the dense
// V and correlates them. The moment records stay those of the run without the likelihood.
struct PersonsRun {
  ConsoleRun run;
  Json problem;
  std::string listing;
};

PersonsRun runWithPersons(const std::string& ratings, std::vector<std::string> options) {
  PersonsRun result;
  const fs::path folder = freshFolder();
  writeWholeFile(folder / "data.csv", ratings);
  fs::copy_file(fs::path(KOLVAN_TEST_DATA) / "reml-self-and-personality" / "persons.csv",
                folder / "persons.csv");
  std::vector<std::string> arguments{
      "table",     "data.csv", "--group",      "group",     "--actor",     "actor",
      "--partner", "partner",  "--self",       "--persons", "persons.csv", "--person-column",
      "person",    "--json",   "results.json", "--listing", "listing.txt"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  result.run = runWithArguments(arguments, folder);
  if (fs::exists(folder / "results.json"))
    result.problem = Json::parse(readWholeFile(folder / "results.json"))["problems"][0];
  if (fs::exists(folder / "listing.txt")) result.listing = readWholeFile(folder / "listing.txt");
  return result;
}

const Json* pooledCorrelation(const Json& problem, const std::string& variable,
                              const std::string& measure, const std::string& effect) {
  for (const Json& r : problem["reml"]["person_correlations"]) {
    const std::string name =
        r["measure"] == "self" ? std::string("self") : r["personality_variable"].get<std::string>();
    if (r["group"].is_null() && r["variable"] == variable && name == measure &&
        r["effect"] == effect)
      return &r;
  }
  return nullptr;
}

TEST(RemlRun, SelfRatingsAndPersonalityCorrelateWithThePredictedEffects) {
  const std::string ratings =
      readWholeFile(fs::path(KOLVAN_TEST_DATA) / "reml-self-and-personality" / "data.csv");
  const PersonsRun reml = runWithPersons(ratings, {"--estimator", "reml"});
  ASSERT_EQ(reml.run.status, 0) << reml.run.errors;
  struct Expected {
    const char* variable;
    const char* measure;
    const char* effect;
    int persons;
    double r;
    int df;
    double t, p;
  };
  const Expected expected[] = {
      {"  LIKING", "self", "actor", 23, -0.3156579597, 18, -1.41138302, 0.17518367},
      {"  LIKING", "self", "partner", 23, 0.4658840002, 18, 2.23381114, 0.03842299},
      {"  LIKING", "EXTRAVERT", "partner", 24, 0.5401968027, 19, 2.79804508, 0.01147242},
      {"  LIKING", "ESTEEM", "actor", 23, -0.1076829511, 18, -0.45953212, 0.65135361},
      {"TALKATIVE ", "self", "partner", 23, 0.7745581644, 18, 5.19550675, 0.00006093},
      {"TALKATIVE ", "EXTRAVERT", "actor", 24, 0.0182046400, 19, 0.07936534, 0.93757199},
      {"TALKATIVE ", "ESTEEM", "partner", 23, 0.2544076196, 18, 1.11608249, 0.27906511}};
  for (const Expected& e : expected) {
    SCOPED_TRACE(std::string(e.variable) + " " + e.measure + " " + e.effect);
    const Json* r = pooledCorrelation(reml.problem, e.variable, e.measure, e.effect);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ((*r)["persons"], e.persons);
    // Both fits stop where the likelihood changes by less than their tolerance: the components
    // agree to about 1e-6, so do the predictions and the correlations.
    EXPECT_NEAR((*r)["correlation"].get<double>(), e.r, 1e-5);
    EXPECT_EQ((*r)["test"]["df"], e.df);
    EXPECT_NEAR((*r)["test"]["value"].get<double>(), e.t, 1e-4);
    EXPECT_NEAR((*r)["test"]["p"].get<double>(), e.p, 2e-5);
  }
  // Group 1's predictions of LIKING (actor, partner) for persons 1 and 4.
  const Json& group1 = reml.problem["reml"]["fits"][0];
  ASSERT_EQ(group1["group"], 1);
  EXPECT_NEAR(group1["person_ratings"][0]["actor_prediction"].get<double>(), 0.02981120, 1e-5);
  EXPECT_NEAR(group1["person_ratings"][0]["partner_prediction"].get<double>(), 0.03661676, 1e-5);
  EXPECT_NEAR(group1["person_ratings"][3]["actor_prediction"].get<double>(), 0.52972993, 1e-5);
  EXPECT_NEAR(group1["person_ratings"][3]["partner_prediction"].get<double>(), -0.96337529, 1e-5);
  // The listing's pooled lines, after the dyadic tables; the moment listing as it was.
  const auto section =
      reml.listing.find("SELF RATINGS AND PERSONALITY VARIABLES WITH THE PREDICTED PERSON EFFECTS");
  ASSERT_NE(section, std::string::npos);
  EXPECT_GT(section, reml.listing.find("VARIABLE: TALKATIVE"));
  EXPECT_NE(reml.listing.find("         SELF RATING       PARTNER        23       0.4659    18"
                              "       2.234  0.0384 *\n",
                              section),
            std::string::npos);
  EXPECT_NE(reml.listing.find("         EXTRAVERT         ACTOR          24      -0.0935    19"
                              "      -0.410  0.6867\n",
                              section),
            std::string::npos);
  const PersonsRun moments = runWithPersons(ratings, {"--missing", "impute"});
  ASSERT_EQ(moments.run.status, 0) << moments.run.errors;
  const auto start = reml.listing.find(std::string("\n\n\n                     ") + kSection);
  const auto end = reml.listing.find("                     COLUMNS OF THE TABLE");
  ASSERT_TRUE(start != std::string::npos && end != std::string::npos);
  EXPECT_EQ(reml.listing.substr(0, start + 1) + reml.listing.substr(end - 2), moments.listing);

  // Dyadic and self ratings times 10 plus 3: predictions times 10, correlations as they were.
  const std::string scaled = timesTenPlusThree(ratings);
  const PersonsRun times10 = runWithPersons(scaled, {"--estimator", "reml"});
  ASSERT_EQ(times10.run.status, 0) << times10.run.errors;
  const Json& a = reml.problem["reml"]["person_correlations"];
  const Json& b = times10.problem["reml"]["person_correlations"];
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t k = 0; k < a.size(); ++k) {
    SCOPED_TRACE(a[k].dump());
    EXPECT_NEAR(a[k]["correlation"].get<double>(), b[k]["correlation"].get<double>(), 1e-6);
    EXPECT_NEAR(a[k]["test"]["p"].get<double>(), b[k]["test"]["p"].get<double>(), 1e-6);
  }
  const Json& scaledGroup1 = times10.problem["reml"]["fits"][0];
  for (std::size_t i = 0; i < 6; ++i)
    for (const char* effect : {"actor_prediction", "partner_prediction"})
      EXPECT_NEAR(scaledGroup1["person_ratings"][i][effect].get<double>(),
                  10.0 * group1["person_ratings"][i][effect].get<double>(), 1e-5);
}

// A reversed variable's self ratings are reversed with its ratings: its self correlations stay,
// its personality correlations change sign.
TEST(RemlRun, AReversedVariableReversesItsSelfRatingsToo) {
  const std::string ratings =
      readWholeFile(fs::path(KOLVAN_TEST_DATA) / "reml-self-and-personality" / "data.csv");
  const PersonsRun plain = runWithPersons(ratings, {"--estimator", "reml"});
  const PersonsRun reversed = runWithPersons(
      ratings, {"--estimator", "reml", "--reverse", "TALKATIVE", "--reverse-limit", "10"});
  ASSERT_EQ(reversed.run.status, 0) << reversed.run.errors;
  for (const char* measure : {"self", "EXTRAVERT", "ESTEEM"})
    for (const char* effect : {"actor", "partner"}) {
      SCOPED_TRACE(std::string(measure) + " " + effect);
      const Json* a = pooledCorrelation(plain.problem, "TALKATIVE ", measure, effect);
      const Json* b = pooledCorrelation(reversed.problem, "TALKATIVE ", measure, effect);
      ASSERT_TRUE(a && b);
      const double sign = std::string(measure) == "self" ? 1.0 : -1.0;
      EXPECT_NEAR((*b)["correlation"].get<double>(), sign * (*a)["correlation"].get<double>(),
                  1e-6);
    }
}

// The bundled missing-ratings example, whose pooled fits put both person variances at 0 (see
// BundledMissingRatingsAgreeWithTheDenseComputation), with a personality variable: every
// prediction is 0, so no correlation is printed, and the reason is given.
TEST(RemlRun, EffectsWithoutVarianceHaveNoCorrelations) {
  const fs::path folder = freshFolder();
  writeWholeFile(folder / "data.csv", bundledTable());
  std::string persons = "team,person,calm\n";
  int calm = 0;
  for (const char* team : {"A,ann", "A,ben", "A,cat", "A,dan", "A,eve", "B,fay", "B,gus", "B,hal",
                           "B,ida", "B,jon", "C,kim", "C,lee", "C,max", "C,ned", "C,oli", "C,pat"})
    persons += std::string(team) + "," + std::to_string(1 + (calm++ * 3) % 7) + "\n";
  writeWholeFile(folder / "persons.csv", persons);
  const ConsoleRun run = runWithArguments(
      {"table", "data.csv", "--group", "team", "--actor", "rater", "--partner", "target",
       "--persons", "persons.csv", "--person-column", "person", "--estimator", "reml", "--json",
       "results.json", "--listing", "listing.txt"},
      folder);
  ASSERT_EQ(run.status, 0) << run.errors;
  const Json problem = Json::parse(readWholeFile(folder / "results.json"))["problems"][0];
  const Json& correlations = problem["reml"]["person_correlations"];
  ASSERT_EQ(correlations.size(), 2u * 2u * 4u);  // 2 variables, 2 effects, 3 groups and pooled
  for (const Json& c : correlations) {
    SCOPED_TRACE(c.dump());
    const std::string effect = c["effect"];
    EXPECT_EQ(c["personality_variable"], "calm");
    EXPECT_TRUE(c["correlation"].is_null());
    EXPECT_TRUE(c["test"].is_null());
    EXPECT_EQ(c["reason"], "the " + effect + " variance is 0 (every prediction is 0)");
  }
  for (const Json& fit : problem["reml"]["fits"])
    for (const Json& person : fit.value("person_ratings", Json::array())) {
      EXPECT_EQ(person["actor_prediction"], 0.0);
      EXPECT_EQ(person["partner_prediction"], 0.0);
    }
  const std::string listing = readWholeFile(folder / "listing.txt");
  EXPECT_NE(listing.find("         calm              ACTOR          16   the actor variance is 0 "
                         "(every prediction is 0)\n"),
            std::string::npos);
}

}  // namespace
}  // namespace kolvan::testing
