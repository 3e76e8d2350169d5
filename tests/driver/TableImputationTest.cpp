// `kolvan table ... --missing impute` end to end: groups with missing ratings
// estimated by imputation beside complete groups, persons removed for too few
// ratings, groups left out, the options refused with missing ratings, complete
// tables unchanged byte for byte, and the same results for any thread count.
//
// Where the numbers come from: every expected component below was computed
// by tests/estimation/incomplete_group_reference.py (its table section), an
// independent implementation of the method in exact fractions that reads the
// same CSV files (examples/missing-ratings/data.csv and
// tests/data/missing-ratings/removals.csv) and pools with weights n - 1; the
// values are its output rounded to 9 significant digits. The complete groups
// (A, R) are the complete-group estimates, which the script gives too. The
// counts of imputed cells and the cell states are read off the tables by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../ListingSections.h"
#include "../RunHarness.h"
#include "TableCommands.h"

namespace kolvan::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path kRemovals = fs::path(KOLVAN_TEST_DATA) / "missing-ratings" / "removals.csv";

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Single-precision results against exact values: 1e-6 relative, or 1e-6 near 0.
void expectNear(double actual, double expected, const std::string& what) {
  EXPECT_NEAR(actual, expected, 1e-6 * std::max(1.0, std::fabs(expected))) << what;
}

// A run of the example's README command with more options, in a fresh copy of it.
struct ExampleRun {
  fs::path folder;
  ConsoleRun run;
  Json document;
  std::string listing;
};

ExampleRun runExample(const std::vector<std::string>& more) {
  ExampleRun result;
  result.folder = freshFolder();
  fs::copy(fs::path(KOLVAN_EXAMPLES) / "missing-ratings", result.folder,
           fs::copy_options::recursive);
  std::vector<std::string> arguments = readmeCommands("missing-ratings").at(0);
  arguments.insert(arguments.end(), more.begin(), more.end());
  result.run = runWithArguments(arguments, result.folder);
  if (fs::exists(result.folder / "r.json"))
    result.document = Json::parse(readWholeFile(result.folder / "r.json"));
  result.listing = readWholeFile(result.folder / "data.csv.listing.txt");
  return result;
}

// One entry of a matrix table (AA actor, PP partner, AP actor-partner with the
// actor's variable as row, RR relationship, R' reciprocity).
struct MatrixCell {
  std::optional<int> group;  // empty: pooled
  const char* code;
  int row, column;
  double expected;
};

TEST(ImputedTable, ExampleAgreesWithTheExactReference) {
  const ExampleRun example = runExample({"--multivariate", "--json", "r.json", "-q"});
  ASSERT_EQ(example.run.status, 0) << example.run.errors;
  EXPECT_EQ(example.run.errors, "");
  const Json& problem = example.document["problems"][0];

  const MatrixCell cells[] = {// team A, complete: the classic estimates
                              {1, "AA", 1, 1, -0.5},
                              {1, "AA", 2, 1, 0.433333333},
                              {1, "AP", 2, 1, 0.233333333},
                              {1, "AP", 1, 2, 0.0333333333},
                              {1, "R'", 2, 2, 0.9},
                              // team B, the dyad gus-ida missing both ways in both variables
                              {2, "AA", 1, 1, -0.238425926},
                              {2, "PP", 2, 2, 0.225757778},
                              {2, "AA", 2, 1, 0.203055556},
                              {2, "PP", 2, 1, 0.171944444},
                              {2, "AP", 2, 1, -0.213611111},
                              {2, "AP", 1, 2, -0.144722222},
                              {2, "AP", 2, 2, 0.415908889},
                              {2, "RR", 1, 1, 2.34305556},
                              {2, "RR", 2, 1, -0.979166667},
                              {2, "R'", 1, 1, 0.526388889},
                              {2, "R'", 2, 1, 0.754166667},
                              {2, "R'", 2, 2, -0.844655556},
                              // team C, three missing cells in like and one in trust
                              {3, "AA", 1, 1, -0.125045703},
                              {3, "PP", 1, 1, 0.238154528},
                              {3, "AP", 1, 1, 0.0279641621},
                              {3, "RR", 1, 1, 1.73483263},
                              {3, "R'", 1, 1, 1.2356591},
                              {3, "AA", 2, 1, 0.0232564983},
                              {3, "PP", 2, 1, 0.00616269406},
                              {3, "AP", 2, 1, 0.0590036872},
                              {3, "AP", 1, 2, -0.0378848943},
                              {3, "RR", 2, 1, 0.248014834},
                              {3, "R'", 2, 1, 0.191189686},
                              {3, "AA", 2, 2, -0.285160854},
                              {3, "R'", 2, 2, -0.146005165},
                              // pooled with weights n - 1
                              {{}, "AA", 1, 1, -0.275302478},
                              {{}, "PP", 1, 1, -0.0945844407},
                              {{}, "AP", 1, 1, 0.0194449056},
                              {{}, "RR", 1, 1, 2.08561939},
                              {{}, "R'", 1, 1, 0.61670649},
                              {{}, "AA", 2, 1, 0.204756773},
                              {{}, "PP", 2, 1, 0.219378814},
                              {{}, "AP", 2, 1, 0.0287621019},
                              {{}, "AP", 1, 2, -0.0488446175},
                              {{}, "RR", 2, 1, -0.682814808},
                              {{}, "R'", 2, 1, 0.351739623},
                              {{}, "AA", 2, 2, -0.245341525},
                              {{}, "PP", 2, 2, -0.05427582},
                              {{}, "AP", 2, 2, 0.138052938},
                              {{}, "RR", 2, 2, 1.99378242},
                              {{}, "R'", 2, 2, -0.0391267728}};
  for (const MatrixCell& cell : cells) {
    const Json& report = cell.group ? problem["group_reports"][*cell.group - 1] : problem["pooled"];
    const std::string what = (cell.group ? "group " + std::to_string(*cell.group) : "pooled") +
                             " " + cell.code + "(" + std::to_string(cell.row) + "," +
                             std::to_string(cell.column) + ")";
    bool found = false;
    for (const Json& matrix : report["matrices"])
      if (matrix["code"] == cell.code) {
        expectNear(matrix["covariance"][cell.row - 1][cell.column - 1].get<double>(), cell.expected,
                   what);
        found = true;
      }
    EXPECT_TRUE(found) << what;
  }

  // What became of the cells: team B the dyad of its persons 2 and 4, team C
  // the four cells (1, 4), (3, 5), (3, 6) and (6, 2); nobody removed.
  const Json& groups = problem["groups"];
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_FALSE(groups[0].contains("missing_ratings"));
  EXPECT_EQ(groups[1]["missing_ratings"],
            Json::parse(R"({"imputed_cells": 2, "most_advised_cells": 2,
                            "more_than_advised": false, "used_fallback": false,
                            "removed_persons": [],
                            "cells": ["-oooo", "o-oio", "oo-oo", "oio-o", "oooo-"]})"));
  EXPECT_EQ(groups[2]["missing_ratings"]["cells"],
            Json::parse(R"(["-ooioo", "o-oooo", "oo-oii", "ooo-oo", "oooo-o", "oiooo-"])"));
  EXPECT_EQ(groups[2]["missing_ratings"]["imputed_cells"], 4);

  // The lines of the imputed groups, and none for the complete one.
  const std::vector<std::string> lines = splitLines(example.listing);
  std::vector<std::string> missingLines;
  for (const std::string& line : lines)
    if (contains(line, "MISSING") || contains(line, "REMOVED")) missingLines.push_back(line);
  EXPECT_EQ(missingLines,
            (std::vector<std::string>{"            MISSING RATINGS:    2 OF   20 CELLS IMPUTED",
                                      "            MISSING RATINGS:    4 OF   30 CELLS IMPUTED"}));
  fs::remove_all(example.folder);
}

// removals.csv: R a complete group of five; P six persons, p3 never rates, p6
// is rated by p1 alone; Q five persons, q1 never rates and q2 is never rated;
// S twenty persons who rate one or two others each, in ratings of tens of
// millions, on which the imputation does not settle.
struct RemovalCase {
  int minimumRatings;
  struct Group {
    const char* identifier;
    int size;
    std::vector<std::string> removed;  // empty and no record: a complete group
    bool hasRecord;
    int imputedCells;
    bool usedFallback;
    double actor, partner, relationship, actorPartner, reciprocity;
  };
  std::vector<Group> groups;
  std::vector<std::string> leftOut;
};

void PrintTo(const RemovalCase& c, std::ostream* out) { *out << "--min-data " << c.minimumRatings; }

// R is complete: the same classic estimates whatever --min-data asks.
const RemovalCase::Group kCompleteGroupR{
    "R", 5, {}, false, 0, false, -0.333333333, -0.266666667, 2.76666667, 0.0333333333, 0.9};

class ImputedTableRemovals : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(ImputedTableRemovals, DropTheirPersonsAndLeaveOutGroupsTooSmall) {
  const RemovalCase& c = GetParam();
  const fs::path folder = freshFolder();
  fs::copy_file(kRemovals, folder / "t.csv");
  const ConsoleRun run =
      runWithArguments({"table", "t.csv", "--missing", "impute", "--min-data",
                        std::to_string(c.minimumRatings), "--json", "r.json", "-q"},
                       folder);
  ASSERT_EQ(run.status, 0) << run.errors;
  std::string warnings;
  for (const std::string& group : c.leftOut)
    warnings += "kolvan: warning: t.csv: group '" + group + "' is left out: " +
                (group == std::string("Q") ? "3 persons have" : "0 persons have") +
                " enough ratings; a group needs at least 4\n";
  // The warnings of too many missing cells follow (ListingWarnsBeyondTheRuleOfThumb...).
  EXPECT_EQ(run.errors.substr(0, warnings.size()), warnings);
  for (const std::string& line : splitLines(run.errors.substr(warnings.size())))
    EXPECT_NE(line.find("cells imputed, more missing cells than advised"), std::string::npos)
        << line;

  const Json document = Json::parse(readWholeFile(folder / "r.json"));
  const Json& groups = document["problems"][0]["groups"];
  ASSERT_EQ(groups.size(), c.groups.size());
  for (std::size_t g = 0; g < c.groups.size(); ++g) {
    const RemovalCase::Group& want = c.groups[g];
    SCOPED_TRACE(want.identifier);
    EXPECT_EQ(groups[g]["group"], static_cast<int>(g + 1));
    EXPECT_EQ(groups[g]["size"], want.size);
    const Json& e = groups[g]["estimates"][0];
    expectNear(e["actor_variance"], want.actor, "actor");
    expectNear(e["partner_variance"], want.partner, "partner");
    expectNear(e["relationship_variance"], want.relationship, "relationship");
    expectNear(e["actor_partner_covariance"], want.actorPartner, "actor-partner");
    expectNear(e["relationship_covariance"], want.reciprocity, "reciprocity");
    ASSERT_EQ(groups[g].contains("missing_ratings"), want.hasRecord);
    if (!want.hasRecord) continue;
    const Json& record = groups[g]["missing_ratings"];
    EXPECT_EQ(record["removed_persons"], Json(want.removed));
    EXPECT_EQ(record["imputed_cells"], want.imputedCells);
    EXPECT_EQ(record["used_fallback"], want.usedFallback);
  }

  // The listing: the removed persons dropped through the cards and named,
  // the groups left out at its end.
  const std::string listing = readWholeFile(folder / "t.csv.listing.txt");
  if (c.minimumRatings == 2) {
    EXPECT_TRUE(contains(listing,
                         "            MISSING RATINGS:    0 OF   12 CELLS IMPUTED\n"
                         "            PERSONS REMOVED FOR TOO FEW RATINGS:\n"
                         "               p3\n"
                         "               p6\n"));
  }
  for (const std::string& group : c.leftOut)
    EXPECT_TRUE(contains(listing, "\n      GROUP LEFT OUT: " + group + "\n           " +
                                      (group == "Q" ? "3" : "0") +
                                      " PERSONS HAVE ENOUGH RATINGS; A GROUP NEEDS AT LEAST 4\n"))
        << group;
  // p3 is the third person of P in the cards' data records.
  EXPECT_TRUE(contains(listing,
                       "      GROUP   2: P\n           PERSON  POSITION  IDENTIFIER\n"
                       "                1         1  p1\n"
                       "                2         2  p2\n"
                       "          DROPPED         3  p3\n"));
  fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    MinimumRatings, ImputedTableRemovals,
    ::testing::Values(RemovalCase{1,
                                  {kCompleteGroupR,
                                   {"P",
                                    5,
                                    {"p3"},
                                    true,
                                    3,
                                    false,
                                    -0.345302107,
                                    -0.211261985,
                                    1.78745638,
                                    -0.5480544,
                                    1.25398174},
                                   {"S",
                                    20,
                                    {},
                                    true,
                                    355,
                                    true,
                                    1.47350736e+14,
                                    1.56454659e+14,
                                    7.97946674e+11,
                                    -4.38786552e+13,
                                    -4.40865055e+11}},
                                  {"Q"}},
                      // p6 is rated once: removed too, which leaves P complete (the classic
                      // estimates of its four persons); S keeps nobody.
                      RemovalCase{2,
                                  {kCompleteGroupR,
                                   {"P",
                                    4,
                                    {"p3", "p6"},
                                    true,
                                    0,
                                    false,
                                    -1.58333333,
                                    -1.58333333,
                                    3.75,
                                    -1.5,
                                    2.83333333}},
                                  {"Q", "S"}}),
    [](const auto& info) { return "MinData" + std::to_string(info.param.minimumRatings); });

TEST(ImputedTable, ListingWarnsBeyondTheRuleOfThumbAndOfTheFallback) {
  const fs::path folder = freshFolder();
  fs::copy_file(kRemovals, folder / "t.csv");
  ASSERT_EQ(runWithArguments({"table", "t.csv", "--missing", "impute", "-q"}, folder).status, 0);
  const std::string listing = readWholeFile(folder / "t.csv.listing.txt");
  // P: 3 missing cells among 5 persons (at most 2); S: 355 of 380 (at most 20% = 76).
  EXPECT_TRUE(contains(listing,
                       "            MISSING RATINGS:    3 OF   20 CELLS IMPUTED\n"
                       "            PERSONS REMOVED FOR TOO FEW RATINGS:\n"
                       "               p3\n"
                       "            WARNING: MORE MISSING CELLS THAN ADVISED FOR  5 "
                       "PERSONS (AT MOST   2)\n"));
  EXPECT_TRUE(contains(listing,
                       "            MISSING RATINGS:  355 OF  380 CELLS IMPUTED\n"
                       "            WARNING: MORE MISSING CELLS THAN ADVISED FOR 20 "
                       "PERSONS (AT MOST  76)\n"
                       "            THE IMPUTATION DID NOT SETTLE IN 100 PASSES:\n"
                       "            CELLS FILLED ONCE FROM THE OBSERVED MEANS\n"));
  fs::remove_all(folder);
}

// The options that cannot be estimated with missing ratings, refused before
// anything is written, each naming the groups and pointing to --missing drop.
struct Refusal {
  const char* name;
  std::vector<std::string> options;
  std::string message;  // the line on standard error
};

class ImputedTableRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(ImputedTableRefusals, NameTheGroupsAndPointToDropping) {
  const Refusal& c = GetParam();
  const fs::path folder = freshFolder();
  fs::copy(fs::path(KOLVAN_EXAMPLES) / "missing-ratings" / "data.csv", folder / "data.csv");
  std::vector<std::string> arguments{"table", "data.csv",  "--group", "team",      "--actor",
                                     "rater", "--partner", "target",  "--missing", "impute"};
  arguments.insert(arguments.end(), c.options.begin(), c.options.end());
  const ConsoleRun run = runWithArguments(arguments, folder);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.console, "");
  EXPECT_EQ(run.errors, c.message);
  EXPECT_FALSE(fs::exists(folder / "data.csv.listing.txt"));
  EXPECT_FALSE(fs::exists(folder / "cards"));
  fs::remove_all(folder);
}

std::string refusal(const std::string& option, const std::string& what) {
  return "kolvan: " + option + ": " + what +
         " cannot be estimated with missing ratings, and groups 'B', 'C' have missing ratings: "
         "complete the table, or drop persons with --missing drop\n";
}

INSTANTIATE_TEST_SUITE_P(
    Options, ImputedTableRefusals,
    ::testing::Values(
        Refusal{"Jackknife", {"--jackknife"}, refusal("--jackknife", "the jackknife")},
        Refusal{"Constructs",
                {"--constructs", "WARMTH=like,trust"},
                refusal("--constructs", "constructs")},
        Refusal{"NoReciprocity",
                {"--no-reciprocity"},
                refusal("--no-reciprocity", "a group without reciprocity")},
        Refusal{"SavedCards",
                {"--save-cards", "cards"},
                "kolvan: --save-cards: the cards cannot carry missing values, and groups are "
                "estimated with missing ratings, self ratings or personality values: leave out "
                "--save-cards, or drop persons with --missing drop\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Imputation allows missing ratings and nothing else: a value that is not a
// number, a dyad twice, a group too small as read, or no group left.
struct TableFault {
  const char* name;
  std::string table;
  std::string errors;
};

class ImputedTableFaults : public ::testing::TestWithParam<TableFault> {};

TEST_P(ImputedTableFaults, StopTheRunAsWithoutImputation) {
  const TableFault& c = GetParam();
  const fs::path folder = freshFolder();
  writeWholeFile(folder / "t.csv", c.table);
  const ConsoleRun run =
      runWithArguments({"table", "t.csv", "-q", "--vars", "like", "--missing", "impute"}, folder);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, c.errors);
  EXPECT_FALSE(fs::exists(folder / "t.csv.listing.txt"));
  fs::remove_all(folder);
}

// Five persons 1..5, each pair rated 1..7 in turn, with some rows replaced.
std::string fivePersons(const std::string& group,
                        const std::vector<std::pair<std::string, std::string>>& replaced = {}) {
  std::string text;
  int value = 0;
  for (int actor = 1; actor <= 5; ++actor)
    for (int partner = 1; partner <= 5; ++partner) {
      if (actor == partner) continue;
      std::string row = group + "," + std::to_string(actor) + "," + std::to_string(partner) + ",";
      std::string field = std::to_string(value++ % 7 + 1);
      for (const auto& [pair, replacement] : replaced)
        if (pair == std::to_string(actor) + std::to_string(partner)) field = replacement;
      text += row + field + "\n";
    }
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ImputedTableFaults,
    ::testing::Values(
        TableFault{"TextAndRepeatedDyad",
                   "group,actor,partner,like\n" + fivePersons("A", {{"12", ""}, {"13", "x"}}) +
                       "A,1,2,4\n",
                   "kolvan: t.csv:3: row 2, column 'like': not a number: 'x'\n"
                   "kolvan: t.csv:22: row 21: group 'A', actor '1' and partner '2' again (first "
                   "in row 1)\n"},
        // B is complete with three persons: a complete group keeps the classic rules.
        TableFault{"CompleteGroupOfThree",
                   "group,actor,partner,like\n" + fivePersons("A", {{"12", ""}}) +
                       "B,1,2,1\nB,1,3,2\nB,2,1,3\nB,2,3,4\nB,3,1,5\nB,3,2,6\n",
                   "kolvan: t.csv: group 'B' has 3 persons; a group of three needs "
                   "--no-reciprocity\n"},
        // Person 1 never rates, persons 2 and 3 are never rated.
        TableFault{"NoGroupLeft",
                   "group,actor,partner,like\n" + fivePersons("A", {{"12", ""},
                                                                    {"13", ""},
                                                                    {"14", ""},
                                                                    {"15", ""},
                                                                    {"32", ""},
                                                                    {"42", ""},
                                                                    {"52", ""},
                                                                    {"23", ""},
                                                                    {"43", ""},
                                                                    {"53", ""}}),
                   "kolvan: t.csv: group 'A' is left out: 2 persons have enough ratings; a "
                   "group needs at least 4\n"
                   "kolvan: t.csv: no group is left to analyse\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A table without gaps: --missing impute gives the plain run's listing and
// result files, byte for byte.
TEST(ImputedTable, CompleteTablesGiveThePlainRun) {
  for (const char* example : {"single-variable", "self-and-personality", "constructs"}) {
    SCOPED_TRACE(example);
    const fs::path folder = freshFolder();
    fs::copy(fs::path(KOLVAN_EXAMPLES) / example, folder, fs::copy_options::recursive);
    std::vector<std::string> plain = readmeCommands(example).at(0);
    for (const char* more : {"-q", "--json", "plain.json", "--listing", "plain.txt"})
      plain.push_back(more);
    std::vector<std::string> imputed = readmeCommands(example).at(0);
    for (const char* more :
         {"-q", "--json", "imputed.json", "--listing", "imputed.txt", "--missing", "impute"})
      imputed.push_back(more);
    ASSERT_EQ(runWithArguments(plain, folder).status, 0);
    const ConsoleRun run = runWithArguments(imputed, folder);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    const std::string listing = readWholeFile(folder / "plain.txt");
    ASSERT_GT(listing.size(), 1000u);
    EXPECT_EQ(readWholeFile(folder / "imputed.txt"), listing);
    Json plainDocument = Json::parse(readWholeFile(folder / "plain.json"));
    Json imputedDocument = Json::parse(readWholeFile(folder / "imputed.json"));
    plainDocument.erase("listing_file");
    imputedDocument.erase("listing_file");
    // The mapping records the option, and only it differs.
    EXPECT_EQ(imputedDocument["table"]["options"]["missing_ratings"], "impute");
    EXPECT_EQ(imputedDocument["table"]["options"]["minimum_ratings"], 1);
    for (Json* document : {&plainDocument, &imputedDocument}) {
      (*document)["table"]["options"].erase("missing_ratings");
      (*document)["table"]["options"].erase("minimum_ratings");
    }
    EXPECT_EQ(imputedDocument, plainDocument);
    fs::remove_all(folder);
  }
}

// Twelve groups of 6 to 9 persons and two variables, about one rating in
// twelve missing (some as empty values, some as missing rows), from a fixed
// linear congruential sequence.
std::string gappedTable() {
  std::uint32_t state = 2024u;
  const auto next = [&state](int range) {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) % static_cast<std::uint32_t>(range));
  };
  std::string text = "group,actor,partner,a,b\n";
  for (int group = 1; group <= 12; ++group) {
    const int persons = 6 + next(4);
    for (int actor = 1; actor <= persons; ++actor)
      for (int partner = 1; partner <= persons; ++partner) {
        if (actor == partner) continue;
        const int gap = next(24);
        if (gap == 0) continue;  // no row
        const std::string a = gap == 1 ? "" : std::to_string(1 + next(7));
        const std::string b = gap == 2 ? "NA" : std::to_string(1 + next(7));
        text += std::to_string(group) + "," + std::to_string(actor) + "," +
                std::to_string(partner) + "," + a + "," + b + "\n";
      }
  }
  return text;
}

TEST(ImputedTable, SameResultsForEveryThreadCount) {
  const fs::path folder = freshFolder();
  writeWholeFile(folder / "t.csv", gappedTable());
  std::string firstListing, firstJson;
  for (const char* threads : {"1", "2", "5"}) {
    SCOPED_TRACE(threads);
    const ConsoleRun run =
        runWithArguments({"table", "t.csv", "-q", "--missing", "impute", "--multivariate",
                          "--group-reports", "--print-effects", "both", "--print-dyads", "both",
                          "--threads", threads, "--json", "r.json"},
                         folder);
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string listing = readWholeFile(folder / "t.csv.listing.txt");
    const std::string json = readWholeFile(folder / "r.json");
    if (firstListing.empty()) {
      firstListing = listing;
      firstJson = json;
      // Most groups have imputed cells.
      int imputed = 0;
      const Json document = Json::parse(json);
      for (const Json& group : document["problems"][0]["groups"])
        imputed += group.contains("missing_ratings") ? 1 : 0;
      EXPECT_GE(imputed, 10);
    } else {
      EXPECT_EQ(listing, firstListing);
      EXPECT_EQ(json, firstJson);
    }
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace kolvan::testing
