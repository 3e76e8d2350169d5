// --json FILE, --csv DIR and --report FILE.html on card and table runs: the
// listing and the other result files stay byte for byte what they are without
// them; the JSON document of each example follows its schema; every CSV file
// is RFC 4180 text that a strict reader in the test reads into a rectangle under
// one header; the files are refused where they would overwrite an input or
// another output, and no result file is written by a run that stopped.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "../endtoend/ResultsFixtures.h"
#include "TableCommands.h"

namespace kolvan::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const std::vector<std::string> kCsvFiles = {
    "problems.csv", "variables.csv",         "groups.csv",
    "means.csv",    "self_dyadic_tests.csv", "variance_tables.csv",
    "matrices.csv", "construct_shares.csv",  "self_regression.csv"};

// The outputs an example's run writes besides the listing.
std::vector<std::string> otherOutputs(const std::string& example) {
  if (example == "self-and-personality") return {"individual-differences.out"};
  if (example == "constructs") return {"construct-results.out"};
  return {};
}

using CsvRows = std::vector<std::vector<std::string>>;

// A CSV text read strictly as RFC 4180 has it: a field is quoted whole or not at all, a quote
// inside a quoted field is doubled, a record ends at LF or CRLF. A fault fails the test.
CsvRows parseCsv(const std::string& text) {
  CsvRows rows;
  std::vector<std::string> row;
  std::string field;
  std::size_t at = 0;
  const auto fault = [&](const char* what) {
    ADD_FAILURE() << what << " at byte " << at << " of the CSV text";
    return rows;
  };
  while (at < text.size()) {
    if (text[at] == '"') {
      for (++at;; ++at) {
        if (at == text.size()) return fault("a quoted field without its closing quote");
        if (text[at] != '"') {
          field += text[at];
        } else if (at + 1 < text.size() && text[at + 1] == '"') {
          field += '"';
          ++at;
        } else {
          ++at;
          break;
        }
      }
    } else {
      while (at < text.size() && text[at] != ',' && text[at] != '\n' && text[at] != '\r') {
        if (text[at] == '"') return fault("a quote inside an unquoted field");
        field += text[at++];
      }
    }
    row.push_back(std::move(field));
    field.clear();
    if (at == text.size()) return fault("a record without its line end");
    if (text[at] == ',') {
      ++at;
      if (at == text.size()) return fault("a record without its line end");
      continue;
    }
    if (text[at] == '\r') ++at;
    if (at == text.size() || text[at] != '\n') return fault("text after a field");
    ++at;
    rows.push_back(std::move(row));
    row.clear();
  }
  return rows;
}

bool isNumber(const std::string& text) {
  if (text.empty()) return false;
  char* end = nullptr;
  std::strtod(text.c_str(), &end);
  return *end == '\0';
}

// Every row as long as the header, distinct column names, and the numeric
// columns numbers or NA.
void expectTidy(const std::string& name, const CsvRows& rows) {
  SCOPED_TRACE(name);
  ASSERT_FALSE(rows.empty());
  const std::vector<std::string>& header = rows.front();
  EXPECT_EQ(std::set<std::string>(header.begin(), header.end()).size(), header.size());
  const std::set<std::string> numeric = {"estimate",  "t",           "df",   "p",
                                         "self_mean", "dyadic_mean", "size", "problem"};
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), header.size());
    for (std::size_t k = 0; k < row.size(); ++k) {
      if (&row != &rows.front() && numeric.count(header[k])) {
        EXPECT_TRUE(row[k] == "NA" || isNumber(row[k])) << header[k] << " = '" << row[k] << "'";
      }
    }
  }
}

// The validator's exit status for these documents: 0 valid, 1 not, 2 when the python3 it runs
// has no jsonschema.
int validate(const std::vector<fs::path>& documents) {
  std::string command =
      "python3 '" + std::string(KOLVAN_SOURCE_DIR) + "/tools/validate_results_json.py'";
  for (const auto& document : documents) command += " '" + document.string() + "'";
  const int status = std::system((command + " 2>/dev/null").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ResultOutputsOfExamples : public ::testing::TestWithParam<std::string> {};

TEST_P(ResultOutputsOfExamples, ListingUnchangedAndEveryFileWritten) {
  const std::string example = GetParam();
  const fs::path expected = fs::path(KOLVAN_TEST_DATA) / "examples" / example;
  const fs::path folder = exampleFolder(example);
  const ConsoleRun run = runWithArguments(
      {"-q", "--json", "results.json", "--csv", "tables", "--report", "page.html", "io.txt"},
      folder);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, "");
  // The same bytes as the run without the options, which ExamplesTest compares.
  EXPECT_EQ(readWholeFile(folder / "listing.txt"), readWholeFile(expected / "listing.txt"));
  for (const auto& output : otherOutputs(example))
    EXPECT_EQ(readWholeFile(folder / output), readWholeFile(expected / output)) << output;

  const Json document = Json::parse(readWholeFile(folder / "results.json"));
  EXPECT_EQ(document["input_files"], Json({"io.txt", "setup.txt", "data.txt"}));
  EXPECT_FALSE(document["problems"].empty());
  for (const auto& name : kCsvFiles) {
    ASSERT_TRUE(fs::exists(folder / "tables" / name)) << name;
    expectTidy(name, parseCsv(readWholeFile(folder / "tables" / name)));
  }
  // The page is whole: ResultsPageOfExamplesTest looks at what it shows.
  const std::string page = readWholeFile(folder / "page.html");
  EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0u);
  EXPECT_GE(page.size(), 16u);
  EXPECT_EQ(page.substr(page.size() - 16), "</body>\n</html>\n");
  fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Bundled, ResultOutputsOfExamples, ::testing::ValuesIn(exampleNames()),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

TEST(ResultOutputs, JsonOfEveryExampleFollowsTheSchema) {
  std::vector<fs::path> folders;
  std::vector<fs::path> documents;
  for (const auto& example : exampleNames()) {
    folders.push_back(exampleFolder(example));
    ASSERT_EQ(runWithArguments({"-q", "--json", "results.json", "io.txt"}, folders.back()).status,
              0);
    documents.push_back(folders.back() / "results.json");
  }
  // With the Lashley-Bond tests, constructs' stable components among them.
  folders.push_back(constructsWithSelfFolder());
  ASSERT_EQ(runWithArguments({"-q", "--json", "results.json", "--test", "lashley-bond", "io.txt"},
                             folders.back())
                .status,
            0);
  documents.push_back(folders.back() / "results.json");
  // A table run beyond the cards' limits: a group of 54 persons with one rating missing.
  folders.push_back(freshFolder());
  std::string table = "group,actor,partner,x\n";
  for (int group = 1; group <= 2; ++group) {
    const int persons = group == 1 ? 54 : 5;
    for (int actor = 1; actor <= persons; ++actor)
      for (int partner = 1; partner <= persons; ++partner)
        if (actor != partner && !(group == 1 && actor == 1 && partner == 2))
          table += std::to_string(group) + "," + std::to_string(actor) + "," +
                   std::to_string(partner) + "," + std::to_string((actor * partner) % 7 + 1) +
                   "\n";
  }
  writeWholeFile(folders.back() / "large.csv", table);
  ASSERT_EQ(runWithArguments(
                {"-q", "table", "large.csv", "--missing", "impute", "--json", "results.json"},
                folders.back())
                .status,
            0);
  documents.push_back(folders.back() / "results.json");
  // The likelihood estimates with self ratings and personality variables: the predictions of
  // each person's effects and their correlations.
  folders.push_back(freshFolder());
  fs::copy(fs::path(KOLVAN_EXAMPLES) / "self-and-personality", folders.back(),
           fs::copy_options::recursive);
  const std::vector<std::string> remlRun = {
      "-q",          "table",       "data.csv",        "--group",  "group",
      "--actor",     "actor",       "--partner",       "partner",  "--self",
      "--persons",   "persons.csv", "--person-column", "person",   "--multivariate",
      "--estimator", "reml",        "--json",          "reml.json"};
  ASSERT_EQ(runWithArguments(remlRun, folders.back()).status, 0);
  documents.push_back(folders.back() / "reml.json");
  // Every example from its table too, with each command of its README (and the SPSS copy of
  // one): identifiers, the table's mapping and the effects of every person and pair.
  std::vector<std::string> tableExamples = exampleNames();
  tableExamples.push_back("missing-ratings");
  for (const auto& example : tableExamples) {
    int command = 0;
    std::vector<std::vector<std::string>> commands = readmeCommands(example);
    if (KOLVAN_HAVE_READSTAT && fs::exists(fs::path(KOLVAN_EXAMPLES) / example / "data.sav")) {
      commands.push_back(commands.front());
      commands.back().at(1) = "data.sav";
    }
    for (std::vector<std::string> arguments : commands) {
      SCOPED_TRACE(example + " command " + std::to_string(command));
      const fs::path folder = freshFolder();
      folders.push_back(folder);
      fs::copy(fs::path(KOLVAN_EXAMPLES) / example, folder, fs::copy_options::recursive);
      const std::string name = "table-" + std::to_string(command++) + ".json";
      for (const char* more : {"-q", "--json", name.c_str()}) arguments.push_back(more);
      const ConsoleRun run = runWithArguments(arguments, folder);
      ASSERT_EQ(run.status, 0) << run.errors;
      documents.push_back(folder / name);
      const Json document = Json::parse(readWholeFile(folder / name));
      EXPECT_EQ(document["input_files"][0], arguments.at(1));
      EXPECT_EQ(document["table"]["file"], arguments.at(1));
    }
  }
  // The validator itself says whether its python3 has jsonschema; CI must have it.
  const int status = validate(documents);
  if (status == 2 && std::getenv("CI") == nullptr)
    GTEST_SKIP() << "the python3 on PATH has no jsonschema (python3-jsonschema)";
  EXPECT_EQ(status, 0);

  // The schema is strict enough to refuse a document with a value of the
  // wrong kind or an unknown member.
  Json document = Json::parse(readWholeFile(documents.front()));
  Json wrongKind = document;
  wrongKind["problems"][0]["groups"][0]["size"] = "five";
  Json unknownMember = document;
  unknownMember["problems"][0]["pooled"]["variance_tables"]["rows"][0]["actor_variance"]["sd"] =
      1.0;
  const fs::path wrongFile = folders.front() / "wrong-kind.json";
  const fs::path unknownFile = folders.front() / "unknown-member.json";
  writeWholeFile(wrongFile, wrongKind.dump());
  writeWholeFile(unknownFile, unknownMember.dump());
  EXPECT_EQ(validate({wrongFile}), 1);
  EXPECT_EQ(validate({unknownFile}), 1);
  for (const auto& folder : folders) fs::remove_all(folder);
}

// What a table run records of how it read its table: files, columns, variables with their
// listing labels, the persons file, the reading options and the handling of missing ratings.
TEST(ResultOutputs, TableRunRecordsHowItReadTheTable) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;  // after "table"
    const char* mapping;                 // the JSON's "table"
  };
  const Case cases[] = {
      {"a European table",
       {"eu.csv", "--delimiter", ";", "--decimal", ",", "--na", "n/a,-99", "--missing", "drop"},
       R"({"file": "eu.csv", "format": "csv", "separator": "semicolon", "decimal_mark": "comma",
           "group_column": "group", "actor_column": "actor", "partner_column": "partner",
           "self_ratings": false, "variables": [{"column": "  LIKING", "label": "LIKING"}],
           "skipped_columns": [], "persons": null,
           "value_labels": {"groups": false, "persons": false},
           "options": {"missing_ratings": "drop", "minimum_ratings": null,
                       "missing_codes": ["n/a", "-99"], "constructs": null,
                       "reversed_variables": [], "reverse_limit": null, "value_range": null}})"},
      {"self ratings and a persons file",
       {"data.csv", "--self", "--persons", "persons.csv", "--person-column", "person",
        "--missing", "impute", "--min-data", "2", "--range", "1:9"},
       R"({"file": "data.csv", "format": "csv", "separator": "comma", "decimal_mark": "point",
           "group_column": "group", "actor_column": "actor", "partner_column": "partner",
           "self_ratings": true,
           "variables": [{"column": "  LIKING", "label": "LIKING"},
                         {"column": "TALKATIVE ", "label": "TALKATIVE"}],
           "skipped_columns": [],
           "persons": {"file": "persons.csv", "group_column": "group", "person_column": "person",
                       "variables": [{"column": "EXTRAVERT", "label": "EXTRAVERT"},
                                     {"column": "ESTEEM", "label": "ESTEEM"}],
                       "skipped_columns": []},
           "value_labels": {"groups": false, "persons": false},
           "options": {"missing_ratings": "impute", "minimum_ratings": 2, "missing_codes": [],
                       "constructs": null, "reversed_variables": [], "reverse_limit": null,
                       "value_range": "1:9"}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = freshFolder();
    fs::copy(fs::path(KOLVAN_EXAMPLES) / "self-and-personality", folder,
             fs::copy_options::recursive);
    // The single-variable table as a European spreadsheet writes it.
    std::string european;
    for (const std::string& line :
         splitLines(readWholeFile(fs::path(KOLVAN_EXAMPLES) / "single-variable" / "data.csv"))) {
      std::string row = line;
      std::replace(row.begin(), row.end(), ',', ';');
      european += row + (european.empty() ? "\n" : ",0\n");
    }
    writeWholeFile(folder / "eu.csv", european);
    std::vector<std::string> arguments = {"table"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    for (const char* more : {"-q", "--json", "r.json"}) arguments.push_back(more);
    const ConsoleRun run = runWithArguments(arguments, folder);
    ASSERT_EQ(run.status, 0) << run.errors;
    const Json document = Json::parse(readWholeFile(folder / "r.json"));
    EXPECT_EQ(document["table"], Json::parse(c.mapping));
    std::vector<std::string> inputs = {c.arguments.front()};
    if (c.arguments.size() > 2 && c.arguments[2] == "--persons") inputs.push_back("persons.csv");
    EXPECT_EQ(document["input_files"], Json(inputs));
  }
}

// A title and names with the characters CSV must quote come back whole.
TEST(ResultOutputs, CsvQuotesTextsAsRfc4180Needs) {
  const fs::path folder = freshFolder();
  Card card;
  card.groupSize = 4;
  card.groupCount = 2;
  card.inputPattern = 2;
  writeWholeFile(folder / "setup.txt",
                 "LIKING, \"AS RATED\" BY PEERS\n" + card.text() + "  \"A,B\" C\n(4F2.0)\n");
  writeWholeFile(
      folder / "data.txt",
      " 0 5 3 4\n 2 0 6 3\n 5 4 0 2\n 3 3 6 0\n 0 2 4 4\n 3 0 5 1\n 6 2 0 4\n 2 5 3 0\n");
  writeWholeFile(folder / "io.txt", "setup.txt\ndata.txt\nlisting.txt\n");
  const ConsoleRun run = runWithArguments({"-q", "--csv", "out", "io.txt"}, folder);
  ASSERT_EQ(run.status, 0) << run.errors;
  const CsvRows problems = parseCsv(readWholeFile(folder / "out" / "problems.csv"));
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[1][1], "LIKING, \"AS RATED\" BY PEERS");
  const CsvRows variables = parseCsv(readWholeFile(folder / "out" / "variables.csv"));
  ASSERT_EQ(variables.size(), 2u);
  EXPECT_EQ(variables[1][3], "\"A,B\" C");
  const std::string text = readWholeFile(folder / "out" / "problems.csv");
  EXPECT_NE(text.find("\"LIKING, \"\"AS RATED\"\" BY PEERS\""), std::string::npos) << text;
  fs::remove_all(folder);
}

// A text a spreadsheet would run as a formula gets a leading apostrophe; a
// negative number stays a number.
TEST(ResultOutputs, CsvTextsNeverStartAFormula) {
  const fs::path folder = freshFolder();
  std::string table = readWholeFile(fs::path(KOLVAN_EXAMPLES) / "single-variable" / "data.csv");
  table.replace(0, table.find('\n'), "group,actor,partner,-LIKING,@TRUST");
  std::string rows;
  for (const std::string& line : splitLines(table))
    rows += line + (rows.empty() ? "" : "," + line.substr(line.rfind(',') + 1)) + "\n";
  writeWholeFile(folder / "data.csv", rows);
  const ConsoleRun run = runWithArguments(
      {"table", "data.csv", "-q", "--title", "=HYPERLINK(\"x\")", "--csv", "out"}, folder);
  ASSERT_EQ(run.status, 0) << run.errors;
  const CsvRows problems = parseCsv(readWholeFile(folder / "out" / "problems.csv"));
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[1][1], "'=HYPERLINK(\"x\")");
  const CsvRows variables = parseCsv(readWholeFile(folder / "out" / "variables.csv"));
  ASSERT_EQ(variables.size(), 3u);
  EXPECT_EQ(variables[1][3], "'-LIKING");
  EXPECT_EQ(variables[2][3], "'@TRUST");
  bool negativeNumber = false;
  const CsvRows variance = parseCsv(readWholeFile(folder / "out" / "variance_tables.csv"));
  ASSERT_FALSE(variance.empty());
  const auto estimate = static_cast<std::size_t>(
      std::find(variance[0].begin(), variance[0].end(), "estimate") - variance[0].begin());
  ASSERT_LT(estimate, variance[0].size());
  for (const auto& row : variance)
    negativeNumber = negativeNumber || (row[estimate].starts_with("-") && isNumber(row[estimate]));
  EXPECT_TRUE(negativeNumber) << "no negative estimate written as a number";
}

TEST(ResultOutputs, CsvFolderIsCreatedWithItsParents) {
  const fs::path folder = exampleFolder("single-variable");
  const ConsoleRun run = runWithArguments({"-q", "--csv", "out/a/b", "io.txt"}, folder);
  EXPECT_EQ(run.status, 0) << run.errors;
  for (const auto& name : kCsvFiles) EXPECT_TRUE(fs::exists(folder / "out/a/b" / name)) << name;
  fs::remove_all(folder);
}

struct RefusedOutput {
  const char* what;
  std::vector<std::string> options;
  const char* message;  // the message on standard error, from "cannot"
};

// Each is refused with exit status 2 and a message; no input is changed.
TEST(ResultOutputs, RefusedTargets) {
  const RefusedOutput cases[] = {
      {"JSON in a missing folder",
       {"--json", "missing/results.json"},
       "cannot create JSON file 'missing/results.json': No such file or directory"},
      {"JSON over the data file",
       {"--json", "data.txt"},
       "cannot use JSON file 'data.txt': it is the same file as the data file 'data.txt' and would "
       "be overwritten"},
      {"JSON over the listing",
       {"--json", "listing.txt"},
       "cannot use JSON file 'listing.txt': it is the same file as the output file 'listing.txt', "
       "another output of this run"},
      {"CSV folder that is a file",
       {"--csv", "setup.txt"},
       "CSV folder 'setup.txt': it is not a folder"},
      {"CSV folder under a file",
       {"--csv", "data.txt/tables"},
       "CSV folder 'data.txt/tables': Not a directory"},
      {"JSON over a CSV file of the run",
       {"--csv", "out", "--json", "out/means.csv"},
       "JSON file 'out/means.csv': it is the same file as the CSV file 'out/means.csv'"},
      {"results page over the JSON file",
       {"--json", "out.json", "--report", "./out.json"},
       "cannot use results page './out.json': it is the same file as the JSON file 'out.json'"},
      {"results page over a CSV file of the run",
       {"--report", "out/groups.csv", "--csv", "out"},
       "cannot use results page 'out/groups.csv': it is the same file as the CSV file "
       "'out/groups.csv'"},
      {"results page over the setup file",
       {"--report", "setup.txt"},
       "cannot use results page 'setup.txt': it is the same file as the setup file 'setup.txt'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = exampleFolder("single-variable");
    const std::string setup = readWholeFile(folder / "setup.txt");
    const std::string data = readWholeFile(folder / "data.txt");
    std::vector<std::string> arguments = {"-q"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.push_back("io.txt");
    const ConsoleRun run = runWithArguments(arguments, folder);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors.rfind("kolvan: cannot ", 0), 0u) << run.errors;
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    EXPECT_EQ(readWholeFile(folder / "setup.txt"), setup);
    EXPECT_EQ(readWholeFile(folder / "data.txt"), data);
    // Refused before any result file is written.
    EXPECT_FALSE(fs::exists(folder / "out.json"));
    EXPECT_FALSE(fs::exists(folder / "out"));
    fs::remove_all(folder);
  }
}

TEST(ResultOutputs, RunThatStopsWritesNoResultFile) {
  const fs::path folder = exampleFolder("single-variable");
  // The data end inside the second group.
  const std::string data = readWholeFile(folder / "data.txt");
  writeWholeFile(folder / "data.txt", data.substr(0, data.size() / 2));
  const ConsoleRun run = runWithArguments(
      {"-q", "--json", "results.json", "--csv", "out", "--report", "page.html", "io.txt"}, folder);
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(fs::exists(folder / "results.json"));
  EXPECT_FALSE(fs::exists(folder / "out"));
  EXPECT_FALSE(fs::exists(folder / "page.html"));
  fs::remove_all(folder);
}

// A table run writes the page of the same results as the card run of its example.
TEST(ResultOutputs, TableRunWritesTheResultsPage) {
  const fs::path folder = freshFolder();
  fs::copy_file(fs::path(KOLVAN_EXAMPLES) / "single-variable" / "data.csv", folder / "data.csv");
  const ConsoleRun run =
      runWithArguments({"table", "data.csv", "-q", "--group-reports", "--title",
                        "LIKING IN THREE GROUPS OF FIVE", "--report", "page.html"},
                       folder);
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string page = readWholeFile(folder / "page.html");
  EXPECT_NE(page.find(">LIKING IN THREE GROUPS OF FIVE</h2>"), std::string::npos);
  // The page names the table, not cards the run never read.
  EXPECT_NE(page.find("<dt>Table</dt><dd><code>data.csv</code></dd>"), std::string::npos);
  EXPECT_EQ(page.find("setup cards"), std::string::npos);
  EXPECT_EQ(page.find("data records"), std::string::npos);
  // The listing's pooled actor and partner variances (tests/data/examples/single-variable).
  EXPECT_NE(page.find("<span class=\"value\">-0.722</span>"), std::string::npos);
  EXPECT_NE(page.find("<span class=\"value\">1.933</span>"), std::string::npos);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace kolvan::testing
