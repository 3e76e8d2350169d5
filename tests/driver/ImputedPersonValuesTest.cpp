// `kolvan table --missing impute` with self ratings and personality values that some persons
// lack: person-level values, each mean and covariance over the persons who have its values.
//
// Where the numbers come from: tests/analysis/person_values_reference.py reads the same files
// (tests/data/missing-ratings/self-and-personality*.csv), takes the effects from the exact
// imputation of tests/estimation/incomplete_group_reference.py and computes every value in
// exact fractions; the values below are its output to 9 significant digits. Group A (6 persons)
// lacks bob's self rating of warmth, dee's self ratings (no row) and cid's calm; group B (5)
// lacks the rating of fay for hal (no row), ivy's trust for gus and jon's personality values (no
// row); group C (6) is complete, estimated as in any run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../RunHarness.h"

namespace kolvan::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path kData = fs::path(KOLVAN_TEST_DATA) / "missing-ratings";

struct StudyRun {
  ConsoleRun run;
  Json problem;
  std::string listing;
  std::string effects;
  std::string json;
};

StudyRun runStudy(const fs::path& folder, const std::vector<std::string>& more) {
  std::vector<std::string> arguments{"table",
                                     "self-and-personality.csv",
                                     "--group",
                                     "team",
                                     "--actor",
                                     "rater",
                                     "--partner",
                                     "target",
                                     "--self",
                                     "--persons",
                                     "self-and-personality-persons.csv",
                                     "--missing",
                                     "impute",
                                     "--group-reports",
                                     "--multivariate",
                                     "--json",
                                     "r.json",
                                     "--effects",
                                     "effects.out",
                                     "-q"};
  arguments.insert(arguments.end(), more.begin(), more.end());
  StudyRun result;
  result.run = runWithArguments(arguments, folder);
  if (result.run.status != 0) return result;
  result.json = readWholeFile(folder / "r.json");
  result.problem = Json::parse(result.json)["problems"][0];
  result.listing = readWholeFile(folder / "self-and-personality.csv.listing.txt");
  result.effects = readWholeFile(folder / "effects.out");
  return result;
}

fs::path studyFolder() {
  const fs::path folder = freshFolder();
  for (const char* file : {"self-and-personality.csv", "self-and-personality-persons.csv"})
    fs::copy_file(kData / file, folder / file);
  return folder;
}

// Single-precision results (the complete group's from the classic sums) against exact values.
void expectNear(double actual, double expected, const std::string& what) {
  EXPECT_NEAR(actual, expected, 2e-5 * std::max(1.0, std::fabs(expected))) << what;
}

struct Entry {
  std::optional<int> group;  // empty: pooled
  const char* code;          // the matrix table, or "self" / "personality" for the means
  int row, column;           // from 1; the means have column 0
  double expected;
};

TEST(ImputedPersonValues, MeansAndCovariancesAreOverThePersonsWhoHaveTheValues) {
  const fs::path folder = studyFolder();
  const StudyRun study = runStudy(folder, {});
  ASSERT_EQ(study.run.status, 0) << study.run.errors;
  EXPECT_EQ(study.run.errors, "");

  // Rows: warmth, trust (self ratings and effects); calm, age (personality).
  const Entry entries[] = {
      {1, "self", 1, 0, 5},  // warmth over ann, cid, eve, fin
      {1, "self", 2, 0, 4.8},
      {1, "personality", 1, 0, 3.6},
      {1, "SS", 1, 1, 0.666666667},
      {1, "SS", 2, 1, -0.333333333},  // over the 4 persons with both
      {1, "SS", 2, 2, 4.7},
      {1, "SA", 1, 1, -0.416666667},
      {1, "SA", 2, 1, 1.12708333},
      {1, "SP", 1, 2, -0.0277777778},
      {1, "SP", 2, 2, -2.11875},
      {1, "II", 1, 1, 1.3},
      {1, "II", 2, 1, 3.9},
      {1, "IA", 1, 2, 0.15},
      {1, "IP", 2, 2, -3.36666667},
      {1, "SI", 1, 1, 1},  // calm with warmth: ann, eve, fin
      {1, "SI", 2, 2, 7.65},
      {2, "self", 1, 0, 5.2},
      {2, "personality", 1, 0, 1.75},
      {2, "personality", 2, 0, 28.25},
      {2, "SS", 2, 1, 1.35},
      {2, "SA", 1, 1, 0.4206},  // with the effects of the imputed table
      {2, "SP", 2, 1, 0.111611111},
      {2, "II", 2, 2, 54.25},
      {2, "IA", 1, 1, 0.317040741},
      {2, "IP", 2, 1, 1.20306296},
      {2, "SI", 2, 1, -1.25},
      {3, "self", 1, 0, 3.83333333},
      {3, "SS", 2, 2, 1.36666667},
      {3, "SA", 1, 1, -0.0666666667},
      {3, "IA", 2, 1, 2.76666667},
      // pooled: self covariances with weights (n - 1) / D
      {{}, "SS", 1, 1, 1.49761905},
      {{}, "SS", 2, 1, 0.326190476},
      {{}, "SA", 1, 1, -0.052447619},
      {{}, "SA", 2, 1, 0.101747222},
      {{}, "SI", 1, 2, 0.226190476},
      {{}, "SI", 2, 2, 3.375},
  };
  for (const Entry& e : entries) {
    const Json& report =
        e.group ? study.problem["group_reports"][*e.group - 1] : study.problem["pooled"];
    const std::string what = (e.group ? "group " + std::to_string(*e.group) : "pooled") + " " +
                             e.code + "(" + std::to_string(e.row) + "," + std::to_string(e.column) +
                             ")";
    if (e.column == 0) {
      expectNear(report["means"][e.code][e.row - 1]["mean"].get<double>(), e.expected, what);
      continue;
    }
    bool found = false;
    for (const Json& matrix : report["matrices"])
      if (matrix["code"] == e.code) {
        expectNear(matrix["covariance"][e.row - 1][e.column - 1].get<double>(), e.expected, what);
        found = true;
      }
    EXPECT_TRUE(found) << what;
  }

  // The self-dyadic test: each group's self mean over its persons with a self rating against
  // its dyadic mean (the filled table's), pooled with weights n / N.
  const Json& tests = study.problem["pooled"]["self_dyadic_tests"];
  ASSERT_EQ(tests.size(), 2u);
  const double selfMeans[] = {4.64705882, 5.10588235}, dyadicMeans[] = {3.98440196, 3.07715686},
               t[] = {1.18382133, 2.21034243};
  for (std::size_t j = 0; j < 2; ++j) {
    expectNear(tests[j]["self_mean"].get<double>(), selfMeans[j], "pooled self mean");
    expectNear(tests[j]["dyadic_mean"].get<double>(), dyadicMeans[j], "pooled dyadic mean");
    expectNear(tests[j]["test"]["t"].get<double>(), t[j], "self-dyadic t");
    EXPECT_EQ(tests[j]["test"]["df"], 2);
  }

  // How many persons have each value: in the JSON of the groups that lack some, and in their
  // listing (the complete group says nothing).
  const Json& groups = study.problem["groups"];
  EXPECT_EQ(groups[0]["missing_ratings"]["imputed_cells"], 0);
  EXPECT_EQ(groups[0]["missing_ratings"]["persons_with_self_rating"], Json({4, 5}));
  EXPECT_EQ(groups[0]["missing_ratings"]["persons_with_personality_value"], Json({5, 6}));
  EXPECT_EQ(groups[1]["missing_ratings"]["imputed_cells"], 2);
  EXPECT_EQ(groups[1]["missing_ratings"]["persons_with_self_rating"], Json({5, 5}));
  EXPECT_EQ(groups[1]["missing_ratings"]["persons_with_personality_value"], Json({4, 4}));
  EXPECT_FALSE(groups[2].contains("missing_ratings"));
  const std::string groupA =
      "\n\n            SELF RATINGS OF     warmth:   4 OF   6 PERSONS\n"
      "            SELF RATINGS OF      trust:   5 OF   6 PERSONS\n"
      "            PERSONALITY VALUES OF       calm:   5 OF   6 PERSONS\n"
      "            PERSONALITY VALUES OF        age:   6 OF   6 PERSONS\n\n";
  const std::string groupB =
      "\n            MISSING RATINGS:    2 OF   20 CELLS IMPUTED\n"
      "            PERSONALITY VALUES OF       calm:   4 OF   5 PERSONS\n"
      "            PERSONALITY VALUES OF        age:   4 OF   5 PERSONS\n\n";
  const auto at = study.listing.find(groupA);
  ASSERT_NE(at, std::string::npos) << study.listing.substr(0, 3000);
  EXPECT_LT(at, study.listing.find("GROUP BEING PROCESSED:   2"));
  EXPECT_GT(study.listing.find(groupB), study.listing.find("GROUP BEING PROCESSED:   2"));
  EXPECT_EQ(study.listing.find("OF   6 PERSONS", study.listing.find("GROUP BEING PROCESSED:   3")),
            std::string::npos);

  // The individual differences file leaves a missing value's field blank: bob's warmth, every
  // self rating of dee (no row), jon's personality values (no row).
  const std::vector<std::string> lines = splitLines(study.effects);
  const auto has = [&lines](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(has("   1  2  3 S                2.0000")) << study.effects;
  EXPECT_TRUE(has("   1  4  3 S"));
  EXPECT_TRUE(has("   1  3  4 I               34.0000"));
  EXPECT_TRUE(has("   2  4  4 I"));

  // Groups are estimated side by side with the same results.
  const StudyRun threaded = runStudy(folder, {"--threads", "3"});
  ASSERT_EQ(threaded.run.status, 0) << threaded.run.errors;
  EXPECT_EQ(threaded.listing, study.listing);
  EXPECT_EQ(threaded.json, study.json);
  EXPECT_EQ(threaded.effects, study.effects);
  fs::remove_all(folder);
}

std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> fields(1);
  for (const char ch : line) {
    if (ch == ',')
      fields.emplace_back();
    else
      fields.back() += ch;
  }
  return fields;
}

// The table with the values of column left empty in the rows of group A's raters (their self
// rows, or their rows of the persons file).
std::string withoutValues(const std::string& table,
                          const std::vector<std::pair<std::string, std::string>>& lacking) {
  const std::vector<std::string> lines = splitLines(table);
  const std::vector<std::string> header = fieldsOf(lines[0]);
  std::string text = lines[0] + "\n";
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> fields = fieldsOf(lines[i]);
    const bool personRow = header.size() == 4 || fields[1] == fields[2];
    for (const auto& [rater, column] : lacking)
      for (std::size_t k = 0; k < header.size(); ++k)
        if (personRow && header[k] == column && fields[0] == "A" && fields[1] == rater)
          fields[k].clear();
    for (std::size_t k = 0; k < fields.size(); ++k) text += (k ? "," : "") + fields[k];
    text += "\n";
  }
  return text;
}

// Too few persons with a value, or with two values together, for a covariance that means
// anything: the run stops before anything is written and says which group and values.
TEST(ImputedPersonValues, AGroupNeedsThreePersonsWithEachValueAndEachTwo) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> lacking;  // (rater, column) in group A
    const char* message;
  };
  const Case cases[] = {
      // warmth is left to cid and fin
      {"OneSelfRating",
       {{"ann", "warmth"}, {"eve", "warmth"}},
       "group 'A': 2 persons have a self rating of 'warmth'"},
      // warmth with calm is left to ann and eve
      {"SelfRatingWithPersonality",
       {{"fin", "calm"}},
       "group 'A': 2 persons have both a self rating of 'warmth' and a value of 'calm'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = studyFolder();
    for (const char* file : {"self-and-personality.csv", "self-and-personality-persons.csv"})
      writeWholeFile(folder / file, withoutValues(readWholeFile(folder / file), c.lacking));
    const StudyRun study = runStudy(folder, {});
    EXPECT_EQ(study.run.status, 1);
    EXPECT_NE(study.run.errors.find("kolvan: self-and-personality.csv: " + std::string(c.message) +
                                    ": self ratings and personality values with gaps need at "
                                    "least 3 persons in every group"),
              std::string::npos)
        << study.run.errors;
    EXPECT_FALSE(fs::exists(folder / "self-and-personality.csv.listing.txt"));
    EXPECT_FALSE(fs::exists(folder / "r.json"));
    fs::remove_all(folder);
  }
}

}  // namespace
}  // namespace kolvan::testing
