// --test lashley-bond on both routes: the listing's table of the pooled tests, the records of
// every group and of the pooled components, and how the pooled test is made of the groups'.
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

// The test looks for this text both ways: present with the option, absent without it.
const char* const kHeading = "LASHLEY-BOND TESTS OF THE POOLED COMPONENTS";

// When a run writes no output files, results stays null and listing empty, so a test asserts
// run.status before it reads either.
struct TableRun {
  ConsoleRun run;
  Json results;
  std::string listing;
};

TableRun runTable(const std::string& csv, std::vector<std::string> options) {
  const fs::path folder = freshFolder();
  writeWholeFile(folder / "data.csv", csv);
  std::vector<std::string> arguments{"table",   "data.csv", "--json", "results.json",
                                     "--listing", "listing.txt"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  TableRun result;
  result.run = runWithArguments(arguments, folder);
  // A failed run may leave no results file. Skipping the parse lets the caller's status assertion
  // report the run's own errors.
  if (fs::exists(folder / "results.json"))
    result.results = Json::parse(readWholeFile(folder / "results.json"));
  if (fs::exists(folder / "listing.txt")) result.listing = readWholeFile(folder / "listing.txt");
  return result;
}

std::string exampleTable() {
  return readWholeFile(fs::path(KOLVAN_EXAMPLES) / "single-variable" / "data.csv");
}

// The example's rows of group 1 only.
std::string firstGroupOnly() {
  std::string out;
  // The line starting with "group" is kept as the header. The comma in "1," keeps out rows of a
  // group numbered 10 or 11.
  for (const std::string& line : splitLines(exampleTable()))
    if (line.rfind("group", 0) == 0 || line.rfind("1,", 0) == 0) out += line + "\n";
  return out;
}

TEST(LashleyBondRun, PooledTestsCombineTheGroupsWithWeightsNMinus1) {
  const TableRun table = runTable(exampleTable(), {"--test", "lashley-bond"});
  ASSERT_EQ(table.run.status, 0) << table.run.errors;
  const Json& problem = table.results["problems"][0];
  const Json& tests = problem["component_tests"];
  // Three groups of five and the pooled tests, five components each.
  ASSERT_EQ(tests.size(), 20u);
  const Json& groups = problem["groups"];
  for (std::size_t k = 0; k < 5; ++k) {
    const Json& pooled = tests[15 + k];
    ASSERT_TRUE(pooled["group"].is_null());
    EXPECT_EQ(pooled["method"], "lashley-bond");
    const std::string component = pooled["component"];
    double W = 0.0, weighted = 0.0, squares = 0.0;
    bool everyGroupDefined = true;
    for (std::size_t g = 0; g < 3; ++g) {
      const Json& own = tests[g * 5 + k];
      EXPECT_EQ(own["group"], groups[g]["group"]);
      EXPECT_EQ(own["component"], component);
      const double n = groups[g]["size"];
      const double recorded = groups[g]["estimates"][0][component];
      EXPECT_NEAR(own["estimate"].get<double>(), recorded, 1e-6 * std::fabs(recorded))
          << component;
      if (!own["test"].is_null()) {
        EXPECT_EQ(own["test"]["df"], int(n) - 1);
        const double se = own["standard_error"];
        EXPECT_NEAR(own["test"]["t"].get<double>(), own["estimate"].get<double>() / se, 1e-9);
        squares += (n - 1) * (n - 1) * se * se;
      } else {
        everyGroupDefined = false;
      }
      W += n - 1;
      weighted += (n - 1) * own["estimate"].get<double>();
    }
    EXPECT_NEAR(pooled["estimate"].get<double>(), weighted / W, 1e-12) << component;
    if (!pooled["test"].is_null()) {
      EXPECT_EQ(pooled["test"]["df"], 12);
    }
    if (everyGroupDefined && !pooled["test"].is_null()) {
      EXPECT_NEAR(pooled["standard_error"].get<double>(), std::sqrt(squares) / W, 1e-12)
          << component;
    }
  }
  // The listing's table comes after the pooled tables, one line per pooled component.
  const auto at = table.listing.find(kHeading);
  ASSERT_NE(at, std::string::npos);
  EXPECT_GT(at, table.listing.find("RELATIVE VARIANCE PARTITIONING"));
  const std::string section = table.listing.substr(at);
  for (const char* label : {"ACTOR VARIANCE", "PARTNER VARIANCE", "RELATIONSHIP VARIANCE",
                            "ACTOR-PARTNER", "RELATIONSHIP COV"})
    EXPECT_NE(section.find(label), std::string::npos) << label;
}

// A single group is tested too (without the jackknife): the pooled test is the group's.
TEST(LashleyBondRun, OneGroupIsTestedWithNMinus1DegreesOfFreedom) {
  const TableRun table = runTable(firstGroupOnly(), {"--test", "lashley-bond"});
  ASSERT_EQ(table.run.status, 0) << table.run.errors;
  const Json& tests = table.results["problems"][0]["component_tests"];
  ASSERT_EQ(tests.size(), 10u);
  std::size_t defined = 0;
  for (std::size_t k = 0; k < 5; ++k) {
    const Json& own = tests[k];
    const Json& pooled = tests[5 + k];
    // With one group the weight cancels, 4e / 4 = e, so the pooled values have to equal the
    // group's exactly.
    EXPECT_EQ(own["estimate"], pooled["estimate"]);
    EXPECT_EQ(own["test"], pooled["test"]);
    if (!pooled["test"].is_null()) {
      ++defined;
      EXPECT_EQ(pooled["test"]["df"], 4);
    } else {
      // An undefined test has to say why.
      EXPECT_FALSE(pooled["reason"].get<std::string>().empty());
    }
  }
  // Without this count the test would pass even if every component came out undefined.
  EXPECT_GT(defined, 0u);
  EXPECT_NE(table.listing.find(kHeading), std::string::npos);
}

// A construct of two indicators: its stable actor, partner and relationship variances and its
// stable relationship covariance are its indicators' covariances, with the pair's standard
// errors, in every group and pooled; the listing, JSON, CSV and page show them by construct.
TEST(LashleyBondRun, ConstructsOfTwoIndicatorsHaveTheirStableComponentsTested) {
  const fs::path folder = freshFolder();
  fs::copy_file(fs::path(KOLVAN_EXAMPLES) / "constructs" / "data.csv", folder / "data.csv");
  const ConsoleRun run = runWithArguments(
      {"table", "data.csv", "--constructs", "LIKING=LIKE Q:1,LIKE B:2;TRUST=TRUST Q:1,TRUST B:2",
       "--multivariate", "--test", "lashley-bond", "--json", "results.json", "--csv", "tables",
       "--report", "page.html", "--listing", "listing.txt", "-q"},
      folder);
  ASSERT_EQ(run.status, 0) << run.errors;
  const Json tests = Json::parse(readWholeFile(folder / "results.json"))["problems"][0]
                                                                             ["component_tests"];
  const auto find = [&tests](const Json& group, const std::string& component,
                             const std::string& variable) -> const Json* {
    for (const Json& test : tests)
      if (test["group"] == group && test["component"] == component &&
          test["variable"] == variable)
        return &test;
    return nullptr;
  };
  const std::pair<const char*, const char*> stable[] = {
      {"stable_actor_variance", "actor_actor_covariance"},
      {"stable_partner_variance", "partner_partner_covariance"},
      {"stable_relationship_variance", "intrapersonal_relationship_covariance"},
      {"stable_relationship_covariance", "interpersonal_relationship_covariance"}};
  const std::pair<const char*, const char*> constructs[] = {{"LIKING", "LIKE Q"},
                                                            {"TRUST", "TRUST Q"}};
  std::size_t compared = 0;
  for (const Json& group : {Json(1), Json(2), Json(3), Json(nullptr)})
    for (const auto& [construct, firstIndicator] : constructs)
      for (const auto& [component, pairComponent] : stable) {
        SCOPED_TRACE(std::string(construct) + " " + component + " " + group.dump());
        const Json* own = find(group, component, construct);
        const Json* pair = find(group, pairComponent, firstIndicator);
        ASSERT_NE(own, nullptr);
        ASSERT_NE(pair, nullptr);
        EXPECT_TRUE((*own)["variable2"].is_null());
        EXPECT_EQ((*own)["estimate"], (*pair)["estimate"]);
        // Each is tested on its own condition (a stable variance when it is above 0, a pair's
        // covariance when both of its variances are); where both are, they agree.
        if ((*own)["test"].is_null() || (*pair)["test"].is_null()) continue;
        EXPECT_EQ((*own)["standard_error"], (*pair)["standard_error"]);
        EXPECT_EQ((*own)["test"]["t"], (*pair)["test"]["t"]);
        const bool variance = std::string(component) != "stable_relationship_covariance";
        EXPECT_EQ((*own)["test"]["tails"], variance ? "one" : "two");
        ++compared;
      }
  EXPECT_GT(compared, 20u);

  const std::string listing = readWholeFile(folder / "listing.txt");
  const auto at =
      listing.find("   CONSTRUCT  STABLE COMPONENTS: COVARIANCES OF THE TWO INDICATORS");
  ASSERT_NE(at, std::string::npos);
  EXPECT_GT(at, listing.find(kHeading));
  // The pooled stable actor variance of LIKING, its pair's actor-actor line with one tail.
  EXPECT_NE(listing.find("       LIKING                  STABLE ACTOR VAR       1.356      0.5957"
                         "      2.275     12  0.0210 *"),
            std::string::npos);
  const std::string csv = readWholeFile(folder / "tables" / "component_tests.csv");
  // pooled: no group, no group identifier
  EXPECT_NE(csv.find("\"pooled\",NA,NA,\"LIKING\",NA,\"stable_actor_variance\""),
            std::string::npos)
      << csv.substr(0, 400);
  EXPECT_NE(readWholeFile(folder / "page.html").find("Stable actor variance"), std::string::npos);
}

TEST(LashleyBondRun, CardRunsTakeTheOptionAndListingsWithoutItStayAsTheyWere) {
  // Both runs write listing.txt into the study folder, so they work on a copy and leave the
  // example as it is.
  const fs::path study = copyOfStudy(fs::path(KOLVAN_EXAMPLES) / "single-variable");
  const ConsoleRun plain = runWithArguments({"io.txt"}, study);
  ASSERT_EQ(plain.status, 0) << plain.errors;
  // Read now, because the next run replaces this listing.
  const std::string before = readWholeFile(study / "listing.txt");
  EXPECT_EQ(before.find(kHeading), std::string::npos);

  const ConsoleRun tested =
      runWithArguments({"--test", "lashley-bond", "--json", "results.json", "io.txt"}, study);
  ASSERT_EQ(tested.status, 0) << tested.errors;
  const std::string after = readWholeFile(study / "listing.txt");
  const auto at = after.find(kHeading);
  ASSERT_NE(at, std::string::npos);
  // The option only inserts its table: what comes before and after it is the listing without it.
  std::size_t common = 0;
  while (common < before.size() && before[common] == after[common]) ++common;
  EXPECT_GE(common + 8, at);  // the table's blank lines and indent
  // What the plain listing holds after the first difference must be the end of the new one. For
  // "AB" and "AxB" the common part is 1 character and the rest is "B", which ends both.
  const std::string rest = before.substr(common);
  // The subtraction below is unsigned and would wrap around if the new listing were shorter than
  // the rest.
  ASSERT_GE(after.size(), rest.size());
  EXPECT_EQ(after.substr(after.size() - rest.size()), rest);
  const Json results = Json::parse(readWholeFile(study / "results.json"));
  // The same count as on the table route: three groups and the pooled tests, five components each.
  EXPECT_EQ(results["problems"][0]["component_tests"].size(), 20u);

  // An unknown test name ends with status 2, and the message repeats the value given and names the
  // one expected.
  const ConsoleRun wrong = runWithArguments({"--test", "jackknife", "io.txt"}, study);
  EXPECT_EQ(wrong.status, 2);
  EXPECT_NE(wrong.errors.find("--test 'jackknife': expected lashley-bond"), std::string::npos)
      << wrong.errors;
}

}  // namespace
}  // namespace kolvan::testing
