// Table runs beyond the limits of cards: groups of more than 45 persons (a
// drop card of more than 79 flags), variables whose names agree in their
// first 10 characters.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "../RunHarness.h"

namespace kolvan::testing {
namespace {

namespace fs = std::filesystem;

// Complete groups g1, g2, ... of the given sizes; persons p1, p2, ...; the
// value of variable v is (actor + 2 partner + v) mod 9 + 1. The pair of
// actor and partner `leftOut` of the first group has no row.
std::string tableOf(const std::vector<int>& sizes, const std::vector<std::string>& variables,
                    std::pair<int, int> leftOut = {0, 0}) {
  std::string text = "group,actor,partner";
  for (const std::string& name : variables) text += "," + name;
  text += "\n";
  for (std::size_t g = 0; g < sizes.size(); ++g)
    for (int actor = 1; actor <= sizes[g]; ++actor)
      for (int partner = 1; partner <= sizes[g]; ++partner) {
        if (actor == partner || (g == 0 && std::pair(actor, partner) == leftOut)) continue;
        text += "g" + std::to_string(g + 1) + ",p" + std::to_string(actor) + ",p" +
                std::to_string(partner);
        for (std::size_t v = 1; v <= variables.size(); ++v)
          text += "," + std::to_string((actor + 2 * partner + static_cast<int>(v)) % 9 + 1);
        text += "\n";
      }
  return text;
}

// Runs the table with the options, and returns its listing.
std::string listingOf(const fs::path& folder, std::vector<std::string> options) {
  std::vector<std::string> arguments{"table", "t.csv", "-q", "--listing", "out.txt"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  const ConsoleRun run = runWithArguments(arguments, folder);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  return readWholeFile(folder / "out.txt");
}

TEST(TableLargeGroups, RunAGroupOfFiftyFourWithLookAlikeNames) {
  const fs::path folder = freshFolder();
  writeWholeFile(folder / "t.csv", tableOf({54, 6}, {"metaliking_a", "metaliking_b"}));
  const std::string listing =
      listingOf(folder, {"--group-reports", "--print-dyads", "raw", "--json", "r.json"});
  EXPECT_NE(listing.find("\n\n                     LABELS OF THE VARIABLES\n\n"
                         "          metaliki~a = metaliking_a\n"
                         "          metaliki~b = metaliking_b\n\n\n"
                         "                     IDENTIFIERS IN THE TABLE\n"),
            std::string::npos);
  EXPECT_NE(listing.find("NUMBER OF SUBJECTS 54"), std::string::npos);
  // The means of the 2862 ratings (14310 / 2862 = 5 and 14256 / 2862 = 4.98113)
  // as running single-precision sums of x / 2862, actor by actor, partner by
  // partner: 5.0000691 and 4.9812007.
  EXPECT_NE(listing.find("\n     metaliki~a  metaliki~b\n         5.0001      4.9812\n"),
            std::string::npos);
  // The squares go on in lines of 13 partners: the fifth line of 54 has two.
  EXPECT_NE(listing.find("\n" + std::string(7, ' ') + "      53      54\n"), std::string::npos);
  // The results name the variables in full; the labels only in the table's mapping.
  nlohmann::json document = nlohmann::json::parse(readWholeFile(folder / "r.json"));
  EXPECT_EQ(document["table"]["variables"][0],
            nlohmann::json::parse(R"({"column": "metaliking_a", "label": "metaliki~a"})"));
  document.erase("table");
  const std::string json = document.dump();
  EXPECT_NE(json.find("\"metaliking_a\""), std::string::npos);
  EXPECT_EQ(json.find("metaliki~"), std::string::npos);

  // Cards keep their limits: there are no cards to save.
  const ConsoleRun saving =
      runWithArguments({"table", "t.csv", "-q", "--save-cards", "cards"}, folder);
  EXPECT_EQ(saving.status, 1);
  EXPECT_EQ(saving.errors,
            "kolvan: --save-cards: cards hold at most 200 groups of at most 45 persons, and the "
            "table has more: leave out --save-cards\n");
  EXPECT_FALSE(fs::exists(folder / "cards"));
  fs::remove_all(folder);
}

// A group of 85 without the row of p3 rating p80: --missing drop drops p80,
// whose flag is the first of the drop card's second line (the analysis finds
// it there, or the listing would not name person 80).
TEST(TableLargeGroups, DropAPersonBeyondTheFirstLineOfTheDropCard) {
  const fs::path folder = freshFolder();
  writeWholeFile(folder / "t.csv", tableOf({85, 5}, {"LIKE"}, {3, 80}));
  const std::string listing = listingOf(folder, {"--missing", "drop"});
  EXPECT_NE(listing.find("FOLLOWING SUBJECTS DROPPED FROM ANALYSIS\n\n                 80\n"),
            std::string::npos);
  EXPECT_NE(listing.find("          DROPPED        80  p80\n"), std::string::npos);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace kolvan::testing
