// The person and dyad effects of --json and --csv (person_effects, dyad_effects):
// joined to a researcher's own tables by identifier with python3's csv module
// and checked against the round-robin formulas (effects_join.py); the same
// values as the individual differences file and the listing's effect tables;
// dropped and removed persons flagged; imputed pairs marked per variable;
// constructs as the means of their indicators; card runs named by number.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "../RunHarness.h"
#include "../endtoend/ResultsFixtures.h"
#include "TableCommands.h"

namespace kolvan::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Two teams of four with names a CSV file must quote (and a team "-2", a text that starts like
// a formula but is a number), two variables.
std::string namedStudy() {
  const std::vector<std::vector<std::string>> teams = {
      {"anna", "ben", "de la cruz, ana", "dora \"d\""}, {"eli", "fay", "gus", "hal"}};
  const char* teamNames[] = {"team one", "-2"};
  std::string text = "team,rater,target,like,trust\n";
  int k = 0;
  for (std::size_t t = 0; t < teams.size(); ++t)
    for (const std::string& rater : teams[t])
      for (const std::string& target : teams[t]) {
        if (rater == target) continue;
        const auto field = [](const std::string& name) {
          std::string quoted = "\"";
          for (const char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
          return quoted + "\"";
        };
        ++k;
        text += std::string(teamNames[t]) + "," + field(rater) + "," + field(target) + "," +
                std::to_string(1 + (k * 7) % 9) + "," + std::to_string(1 + (k * 5 + t) % 7) + "\n";
      }
  return text;
}

int shellStatus(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What a command printed on standard output (and its exit status).
std::pair<int, std::string> commandOutput(const std::string& command, const fs::path& into) {
  const int status = shellStatus(command + " > '" + into.string() + "' 2>&1");
  return {status, readWholeFile(into)};
}

TEST(TidyEffects, CsvFolderAloneJoinsEffectsToThePersonsByIdentifier) {
  if (shellStatus("python3 -c 'import csv' 2>/dev/null") != 0) GTEST_SKIP() << "no python3";
  const fs::path folder = freshFolder();
  writeWholeFile(folder / "ratings.csv", namedStudy());
  // The researcher's own person-level table, with columns of their own naming.
  writeWholeFile(folder / "persons.csv",
                 "team,name,age\n\"team one\",anna,31\n\"team one\",ben,28\n"
                 "\"team one\",\"de la cruz, ana\",45\n\"team one\",\"dora \"\"d\"\"\",39\n"
                 "-2,eli,22\n-2,fay,50\n-2,gus,33\n-2,hal,41\n");
  const ConsoleRun run = runWithArguments(
      {"table", "ratings.csv", "--group", "team", "--actor", "rater", "--partner", "target", "-q",
       "--csv", "out"},
      folder);
  ASSERT_EQ(run.status, 0) << run.errors;
  const auto [status, output] = commandOutput(
      "python3 '" + std::string(KOLVAN_SOURCE_DIR) + "/tests/driver/effects_join.py' '" +
          (folder / "ratings.csv").string() + "' '" + (folder / "persons.csv").string() + "' '" +
          (folder / "out").string() + "'",
      folder / "join.out");
  EXPECT_EQ(status, 0) << output;
  // 8 persons; 2 teams x 12 ordered pairs x 2 variables.
  EXPECT_EQ(output, "joined 8 persons, 48 dyads\n");
}

// A card run has no identifiers: groups and persons by their numbers. The effects and self
// ratings are those of the individual differences file (four decimals there); the self
// deviations add up to 0 in each group.
TEST(TidyEffects, CardRunAgreesWithTheIndividualDifferencesFile) {
  const fs::path folder = exampleFolder("self-and-personality");
  ASSERT_EQ(runWithArguments({"-q", "--json", "r.json", "io.txt"}, folder).status, 0);
  const Json document = Json::parse(readWholeFile(folder / "r.json"));
  EXPECT_TRUE(document["table"].is_null());
  const Json& rows = document["problems"][0]["person_effects"];
  ASSERT_EQ(rows.size(), 4u * 6u * 2u);
  // (group, person, tag) -> the values of the card
  std::map<std::tuple<int, int, char>, std::vector<double>> cards;
  for (const std::string& line : splitLines(readWholeFile(folder / "individual-differences.out"))) {
    std::istringstream fields(line);
    int group = 0, person = 0, card = 0;
    char tag = ' ';
    fields >> group >> person >> card >> tag;
    double value = 0;
    while (fields >> value) cards[{group, person, tag}].push_back(value);
  }
  std::map<std::pair<int, std::string>, double> deviationSums;
  for (const Json& row : rows) {
    ASSERT_TRUE(row["group"].is_number_integer());
    const int group = row["group"], person = row["person"];
    EXPECT_EQ(row["group_number"], group);
    EXPECT_EQ(row["person_number"], person);
    EXPECT_TRUE(row["position"].is_null());
    EXPECT_TRUE(row["person_code"].is_null());
    const std::size_t v = row["variable"] == "LIKING" ? 0 : 1;
    SCOPED_TRACE(row.dump());
    EXPECT_NEAR(row["actor_effect"].get<double>(), cards.at({group, person, 'A'}).at(v), 5e-5);
    EXPECT_NEAR(row["partner_effect"].get<double>(), cards.at({group, person, 'P'}).at(v), 5e-5);
    EXPECT_EQ(row["self_rating"].get<double>(), cards.at({group, person, 'S'}).at(v));
    deviationSums[{group, row["variable"]}] += row["self_deviation"].get<double>();
    EXPECT_TRUE(row["actor_reliability"].is_number());
  }
  for (const auto& [key, sum] : deviationSums) EXPECT_NEAR(sum, 0.0, 1e-5) << key.first;
  EXPECT_EQ(document["problems"][0]["dyad_effects"].size(), 4u * 30u * 2u);
}

// The relationship effects are the listing's INTERACTION EFFECT ESTIMATES (three decimals),
// and a dropped person has rows of no values, flagged.
TEST(TidyEffects, DroppedPersonsAndTheListingsRelationshipEffects) {
  const fs::path folder = freshFolder();
  fs::copy(fs::path(KOLVAN_EXAMPLES) / "unequal-groups", folder, fs::copy_options::recursive);
  std::vector<std::string> command = readmeCommands("unequal-groups").at(0);
  for (const char* more : {"-q", "--json", "r.json", "--print-dyads", "effects"})
    command.push_back(more);
  ASSERT_EQ(runWithArguments(command, folder).status, 0);
  const Json problem = Json::parse(readWholeFile(folder / "r.json"))["problems"][0];
  int dropped = 0;
  for (const Json& row : problem["person_effects"]) {
    EXPECT_TRUE(row["group"].is_string());
    EXPECT_FALSE(row["removed"].get<bool>());
    if (!row["dropped"].get<bool>()) continue;
    ++dropped;
    EXPECT_TRUE(row["person_number"].is_null());
    EXPECT_TRUE(row["actor_effect"].is_null());
    EXPECT_TRUE(row["person"].is_string());
  }
  EXPECT_EQ(dropped % 2, 0);
  EXPECT_GT(dropped, 0);
  // The listing's square of group 1's FRIENDLY: a row per actor, a column per partner.
  const std::vector<std::string> lines = splitLines(readWholeFile(folder / "data.csv.listing.txt"));
  std::size_t at = 0;
  while (at < lines.size() && lines[at].find("INTERACTION EFFECT ESTIMATES") == std::string::npos)
    ++at;
  while (at < lines.size() && lines[at].find("FRIENDLY") == std::string::npos) ++at;
  std::map<std::pair<int, int>, std::string> square;
  for (std::size_t line = at + 3; line < lines.size() && !lines[line].empty(); ++line) {
    std::istringstream fields(lines[line]);
    int group = 0, actor = 0;
    fields >> group >> actor;
    std::string value;
    for (int partner = 1; fields >> value; ++partner) square[{actor, partner}] = value;
  }
  ASSERT_EQ(square.size(), 36u);
  int compared = 0;
  for (const Json& row : problem["dyad_effects"]) {
    if (row["group_number"] != 1 || row["variable"] != "FRIENDLY") continue;
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.3f", row["relationship_effect"].get<double>());
    EXPECT_EQ(shown, square.at({row["actor_number"], row["partner_number"]})) << row.dump();
    ++compared;
  }
  EXPECT_EQ(compared, 30);
}

// Under --missing impute the pairs imputed in a variable are marked in that variable only,
// and a construct's effects are the means of its indicators'.
TEST(TidyEffects, ImputedPairsAndConstructs) {
  const fs::path folder = freshFolder();
  fs::copy_file(fs::path(KOLVAN_EXAMPLES) / "missing-ratings" / "data.csv", folder / "data.csv");
  ASSERT_EQ(runWithArguments({"table", "data.csv", "--group", "team", "--actor", "rater",
                              "--partner", "target", "--missing", "impute", "-q", "--json",
                              "r.json"},
                             folder)
                .status,
            0);
  std::set<std::string> imputed;
  const Json document = Json::parse(readWholeFile(folder / "r.json"));
  for (const Json& row : document["problems"][0]["dyad_effects"])
    if (row["imputed"].get<bool>())
      imputed.insert(row["actor"].get<std::string>() + ">" + row["partner"].get<std::string>() +
                     " " + row["variable"].get<std::string>());
  // The gaps the example's README names.
  EXPECT_EQ(imputed, (std::set<std::string>{"gus>ida like", "gus>ida trust", "ida>gus like",
                                            "ida>gus trust", "kim>ned like", "max>oli like",
                                            "max>pat trust", "pat>lee like"}));

  const fs::path constructs = freshFolder();
  fs::copy(fs::path(KOLVAN_EXAMPLES) / "constructs", constructs, fs::copy_options::recursive);
  std::vector<std::string> command = readmeCommands("constructs").at(0);
  for (const char* more : {"-q", "--json", "r.json"}) command.push_back(more);
  ASSERT_EQ(runWithArguments(command, constructs).status, 0);
  const Json problem = Json::parse(readWholeFile(constructs / "r.json"))["problems"][0];
  // (group, person, variable) -> actor effect
  std::map<std::tuple<int, int, std::string>, double> actor;
  for (const Json& row : problem["person_effects"])
    actor[{row["group_number"], row["person_number"], row["variable"]}] = row["actor_effect"];
  int constructRows = 0;
  for (const Json& row : problem["person_effects"]) {
    if (row["set"] != "construct") continue;
    ++constructRows;
    EXPECT_TRUE(row["actor_reliability"].is_null());
    const int g = row["group_number"], p = row["person_number"];
    const bool liking = row["variable"] == "LIKING";
    const double mean = (actor.at({g, p, liking ? "LIKE Q" : "TRUST Q"}) +
                         actor.at({g, p, liking ? "LIKE B" : "TRUST B"})) / 2.0;
    EXPECT_NEAR(row["actor_effect"].get<double>(), mean, 1e-6) << row.dump();
  }
  // Four variables and two constructs a person.
  EXPECT_EQ(constructRows * 3, static_cast<int>(problem["person_effects"].size()));
}

// Under --missing impute a person may lack a self rating: no self rating nor deviation in
// the row, and the others' deviations from the mean of the ratings there add up to 0.
TEST(TidyEffects, AMissingSelfRatingHasNoValue) {
  const fs::path folder = freshFolder();
  std::string table;
  for (const std::string& line : splitLines(
           readWholeFile(fs::path(KOLVAN_EXAMPLES) / "self-and-personality" / "data.csv")))
    if (!line.starts_with("1,2,2,")) table += line + "\n";  // person 2 of group 1 rates no self
  writeWholeFile(folder / "data.csv", table);
  ASSERT_EQ(
      runWithArguments({"table", "data.csv", "--self", "--missing", "impute", "-q", "--json",
                        "r.json"},
                       folder)
          .status,
      0);
  const Json document = Json::parse(readWholeFile(folder / "r.json"));
  std::map<std::string, double> sums;
  int without = 0;
  for (const Json& row : document["problems"][0]["person_effects"]) {
    if (row["group"] != "1") continue;
    if (row["person"] == "2") {
      EXPECT_TRUE(row["self_rating"].is_null());
      EXPECT_TRUE(row["self_deviation"].is_null());
      EXPECT_TRUE(row["actor_effect"].is_number());
      ++without;
    } else {
      sums[row["variable"]] += row["self_deviation"].get<double>();
    }
  }
  EXPECT_EQ(without, 2);
  ASSERT_EQ(sums.size(), 2u);
  for (const auto& [variable, sum] : sums) EXPECT_NEAR(sum, 0.0, 1e-5) << variable;
}

}  // namespace
}  // namespace kolvan::testing
