// Multiplying every score by c multiplies variances and covariances by c^2 and must leave every
// t, p, mark, share, correlation and reliability as it was: the examples' studies rescaled by
// c, on the table route and on the card route (the saved cards), with and without the jackknife.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "../RunHarness.h"

namespace kolvan::testing {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// The CSV text with every field of the columns from firstScaled on multiplied by c; quoted
// header fields and empty cells stay as they are.
std::string rescaledCsv(const std::string& text, int firstScaled, double c) {
  std::string out;
  bool header = true;
  for (const std::string& line : splitLines(text)) {
    if (header || line.empty()) {
      out += line + "\n";
      header = false;
      continue;
    }
    std::string field;
    int column = 0;
    auto flush = [&](bool last) {
      if (column >= firstScaled && !field.empty()) {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.17g", std::stod(field) * c);
        out += buffer;
      } else {
        out += field;
      }
      out += last ? "\n" : ",";
      field.clear();
      ++column;
    };
    for (const char ch : line) {
      if (ch == ',')
        flush(false);
      else
        field += ch;
    }
    flush(true);
  }
  return out;
}

// Keys whose values do not depend on the unit of the scores.
const std::set<std::string>& unitFreeKeys() {
  static const std::set<std::string> keys{"t",    "p",      "df",      "tails",  "significant",
                                          "mark", "share",  "clamped", "listed", "reason"};
  return keys;
}

// Compares every unit-free value of two result documents; `where` names the place.
void compareUnitFree(const Json& a, const Json& b, const std::string& where) {
  ASSERT_EQ(a.type(), b.type()) << where;
  if (a.is_array()) {
    ASSERT_EQ(a.size(), b.size()) << where;
    for (std::size_t i = 0; i < a.size(); ++i)
      compareUnitFree(a[i], b[i], where + "[" + std::to_string(i) + "]");
    return;
  }
  if (!a.is_object()) return;
  // A guarded value (a correlation or a reliability) is unit-free as a whole.
  const bool guarded = a.contains("clamped");
  for (auto it = a.begin(); it != a.end(); ++it) {
    const std::string& key = it.key();
    const std::string at = where + "." + key;
    ASSERT_TRUE(b.contains(key)) << at;
    const Json& x = it.value();
    const Json& y = b[key];
    if (x.is_structured()) {
      compareUnitFree(x, y, at);
    } else if (unitFreeKeys().count(key) || (guarded && key == "value")) {
      if (x.is_number() && y.is_number()) {
        const double u = x.get<double>(), v = y.get<double>();
        EXPECT_NEAR(v, u, 1e-4 * std::max(1.0, std::fabs(u))) << at;
      } else {
        EXPECT_EQ(x, y) << at;
      }
    }
  }
}

struct Study {
  const char* example;
  int firstScaled;  // the first column holding scores
  std::vector<std::string> options;
  bool viaCards;  // also run the saved cards on the card route
  int personsFirstScaled = -1;  // the persons.csv's first column of scores; -1: none
};

// The results of the study with its scores multiplied by c: from the table route, and, with
// viaCards, from the card route on the cards that run saved.
std::vector<Json> resultsAtScale(const Study& study, double c) {
  const fs::path folder = freshFolder();
  const fs::path example = fs::path(KOLVAN_EXAMPLES) / study.example;
  writeWholeFile(folder / "data.csv",
                 rescaledCsv(readWholeFile(example / "data.csv"), study.firstScaled, c));
  if (study.personsFirstScaled >= 0)
    writeWholeFile(folder / "persons.csv", rescaledCsv(readWholeFile(example / "persons.csv"),
                                                       study.personsFirstScaled, c));
  std::vector<std::string> arguments{"table", "data.csv", "--json", "table.json", "--test",
                                     "lashley-bond"};
  arguments.insert(arguments.end(), study.options.begin(), study.options.end());
  if (study.viaCards) arguments.insert(arguments.end(), {"--save-cards", "cards"});
  const ConsoleRun table = runWithArguments(arguments, folder);
  EXPECT_EQ(table.status, 0) << table.errors;
  std::vector<Json> results{Json::parse(readWholeFile(folder / "table.json"))};
  if (study.viaCards) {
    const ConsoleRun cards = runWithArguments(
        {"--json", "cards.json", "--test", "lashley-bond", "io.txt"}, folder / "cards");
    EXPECT_EQ(cards.status, 0) << cards.errors;
    results.push_back(Json::parse(readWholeFile(folder / "cards" / "cards.json")));
  }
  return results;
}

TEST(UnitFreeResults, RescaledStudiesKeepEveryTestAndCorrelation) {
  const std::vector<Study> studies{
      // one variable, three groups, tests across groups
      {"single-variable", 3, {"--group-reports"}, true},
      // two variables, groups of unequal size, the jackknife
      {"unequal-groups", 3, {"--jackknife", "--multivariate", "--drop-incomplete"}, true},
      // four variables in two constructs
      {"constructs",
       3,
       {"--constructs", "LIKING=LIKE Q:1,LIKE B:2;TRUST=TRUST Q:1,TRUST B:2", "--multivariate"},
       false},
      // self ratings and personality variables, with the self regression
      {"self-and-personality",
       3,
       {"--self", "--persons", "persons.csv", "--person-column", "person", "--multivariate",
        "--technical"},
       false,
       2},
  };
  for (const Study& study : studies) {
    SCOPED_TRACE(study.example);
    const std::vector<Json> reference = resultsAtScale(study, 1.0);
    for (const double c : {1e-3, 0.1, 7.0, 1e3}) {
      SCOPED_TRACE("c = " + std::to_string(c));
      const std::vector<Json> scaled = resultsAtScale(study, c);
      ASSERT_EQ(scaled.size(), reference.size());
      for (std::size_t route = 0; route < scaled.size(); ++route)
        compareUnitFree(reference[route]["problems"], scaled[route]["problems"],
                        route == 0 ? "table" : "cards");
    }
  }
}

}  // namespace
}  // namespace kolvan::testing
