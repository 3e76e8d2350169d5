// `kolvan table FILE [OPTIONS]` as a user runs it: every example from its
// table with the one-line command of its README gives the example's listing
// from the first group on and the same result files; the cards it saves give,
// run as a card run, the same listing but for the identifiers that end a table
// run's listing; a table with problems stops before any file is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "../ListingSections.h"
#include "../ReadStatSupport.h"
#include "../RunHarness.h"
#include "../ScratchFolder.h"
#include "../input/table/StatisticalFileWriting.h"
#include "TableCommands.h"

namespace kolvan::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = KOLVAN_EXAMPLES;
const fs::path kExpected = fs::path(KOLVAN_TEST_DATA) / "examples";

struct TableExample {
  const char* example;
  int command;  // which command of the README (from 0), for which problem of the listing
  const char* tableFile;
  std::vector<std::string> resultFiles;
};

void PrintTo(const TableExample& c, std::ostream* out) {
  *out << c.example << " command " << c.command << " on " << c.tableFile;
}

class TableExamples : public ::testing::TestWithParam<TableExample> {};

TEST_P(TableExamples, GiveTheExampleListingAndTheSavedCardsReproduceIt) {
  const TableExample& c = GetParam();
  if (fs::path(c.tableFile).extension() == ".sav") KOLVAN_SKIP_WITHOUT_READSTAT();
  const fs::path folder = freshFolder();
  fs::copy(kExamples / c.example, folder, fs::copy_options::recursive);
  const auto commands = readmeCommands(c.example);
  ASSERT_GT(commands.size(), static_cast<std::size_t>(c.command));
  std::vector<std::string> arguments = commands[static_cast<std::size_t>(c.command)];
  ASSERT_EQ(arguments[1], "data.csv");
  arguments[1] = c.tableFile;
  for (const char* more : {"-q", "--save-cards", "cards"}) arguments.push_back(more);

  const ConsoleRun run = runWithArguments(arguments, folder);
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.console, "");
  const std::string listing = readWholeFile(folder / (std::string(c.tableFile) + ".listing.txt"));
  const std::string expected = readWholeFile(kExpected / c.example / "listing.txt");
  const std::vector<std::string> wanted = fromFirstGroup(expected, c.command + 1);
  ASSERT_GT(wanted.size(), 10u);
  EXPECT_EQ(fromFirstGroup(listing, 1), wanted);
  for (const std::string& file : c.resultFiles) {
    SCOPED_TRACE(file);
    EXPECT_EQ(readWholeFile(folder / file), readWholeFile(kExpected / c.example / file));
  }

  // The saved cards, run on their own in their folder.
  const fs::path cards = folder / "cards";
  EXPECT_EQ(namesIn(cards), (std::vector<std::string>{"data.txt", "io.txt", "setup.txt"}));
  const ConsoleRun classic = runWithArguments({"-q", "io.txt"}, cards);
  ASSERT_EQ(classic.status, 0) << classic.errors;
  const std::string classicListing = readWholeFile(cards / "listing.txt");
  ASSERT_LT(classicListing.size(), listing.size());
  EXPECT_EQ(listing.substr(0, classicListing.size()), classicListing);
  // Then how the table was read, and the identifiers.
  const std::string section = "\n\n                     COLUMNS OF THE TABLE\n\n      actor = ";
  EXPECT_EQ(listing.substr(classicListing.size(), section.size()), section);
  EXPECT_NE(listing.find("\n\n                     IDENTIFIERS IN THE TABLE\n\n      GROUP",
                         classicListing.size()),
            std::string::npos);
  for (const std::string& file : c.resultFiles) {
    SCOPED_TRACE(file);
    EXPECT_EQ(readWholeFile(cards / file), readWholeFile(folder / file));
  }
  fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Bundled, TableExamples,
    ::testing::Values(TableExample{"single-variable", 0, "data.csv", {}},
                      TableExample{
                          "self-and-personality", 0, "data.csv", {"individual-differences.out"}},
                      TableExample{"constructs", 0, "data.csv", {}},
                      TableExample{"constructs", 1, "data.csv", {"construct-results.out"}},
                      TableExample{"unequal-groups", 0, "data.csv", {}},
                      TableExample{"unequal-groups", 0, "data.sav", {}}),
    [](const auto& info) {
      std::string name = info.param.example;
      for (char& c : name)
        if (c == '-') c = '_';
      return name + "_command" + std::to_string(info.param.command) + "_" +
             (std::string(info.param.tableFile) == "data.sav" ? "sav" : "csv");
    });

// The identifiers of the unequal-groups example: its drop cards (setup.txt)
// drop person 5 of group 2 and person 2 of group 3; the table numbers groups
// and persons 1, 2, ... in data.csv.
TEST(TableIdentifiers, EndTheListingWithDroppedPersonsMarked) {
  const fs::path folder = freshFolder();
  fs::copy(kExamples / "unequal-groups", folder, fs::copy_options::recursive);
  std::vector<std::string> arguments = readmeCommands("unequal-groups").at(0);
  arguments.push_back("-q");
  ASSERT_EQ(runWithArguments(arguments, folder).status, 0);
  const std::vector<std::string> lines = splitLines(readWholeFile(folder / "data.csv.listing.txt"));
  const std::string heading = "           PERSON  POSITION  IDENTIFIER";
  std::vector<std::string> expected{"", "", "                     IDENTIFIERS IN THE TABLE"};
  const int sizes[] = {6, 8, 7};
  const int droppedPosition[] = {0, 5, 2};
  for (int g = 0; g < 3; ++g) {
    expected.push_back("");
    expected.push_back("      GROUP   " + std::to_string(g + 1) + ": " + std::to_string(g + 1));
    expected.push_back(heading);
    int person = 0;
    for (int position = 1; position <= sizes[g]; ++position) {
      const std::string number =
          position == droppedPosition[g] ? "DROPPED" : std::to_string(++person);
      char line[80];
      std::snprintf(line, sizeof line, "          %7s%10d  %d", number.c_str(), position, position);
      expected.push_back(line);
    }
  }
  ASSERT_GE(lines.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(expected.size()), lines.end()),
            expected);
  fs::remove_all(folder);
}

// An SPSS or Stata file whose team, rater and target columns carry value labels: the results
// name groups and persons by the labels, the codes beside them (a code without a label by
// itself); labels that would name two persons of a group alike are not used, and said so.
TEST(TableIdentifiers, ValueLabelsNameGroupsAndPersonsInTheResults) {
  KOLVAN_SKIP_WITHOUT_READSTAT();
  const fs::path folder = freshFolder();
  const auto writeStudy = [&](const std::string& name,
                              const std::vector<std::pair<int, std::string>>& personLabels) {
    std::vector<std::vector<std::string>> rows;
    int value = 0;
    for (int team = 1; team <= 2; ++team)
      for (int rater = 1; rater <= 4; ++rater)
        for (int target = 1; target <= 4; ++target)
          if (rater != target)
            rows.push_back({std::to_string(team), std::to_string(4 * team + rater),
                            std::to_string(4 * team + target), std::to_string(1 + value++ % 7)});
    table::testing::writeStatisticalFile(
        folder / name, name.ends_with(".dta") ? table::testing::WrittenKind::stata
                                              : table::testing::WrittenKind::spss,
        {{"team", false, {}, {{1, "Red team"}, {2, "Blue team"}}},
         {"rater", false, {}, personLabels},
         {"target", false, {}, personLabels},
         {"liking", false, {}}},
        rows);
  };
  const std::vector<std::pair<int, std::string>> labels = {
      {5, "Anna"}, {6, "Ben"}, {7, "Cleo"}, {8, "Dan"}, {9, "Eve"}, {10, "Fay"}, {11, "Gus"}};
  for (const char* name : {"t.sav", "t.dta"}) {
    SCOPED_TRACE(name);
    writeStudy(name, labels);
    const ConsoleRun run = runWithArguments({"table", name, "--group", "team", "--actor", "rater",
                                             "--partner", "target", "-q", "--json", "r.json"},
                                            folder);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    const nlohmann::json document = nlohmann::json::parse(readWholeFile(folder / "r.json"));
    EXPECT_EQ(document["table"]["value_labels"],
              nlohmann::json::parse(R"({"groups": true, "persons": true})"));
    const nlohmann::json& groups = document["problems"][0]["groups"];
    EXPECT_EQ(groups[1]["identifier"], "Blue team");
    EXPECT_EQ(groups[1]["code"], "2");
    EXPECT_EQ(groups[1]["persons"][0],
              nlohmann::json::parse(R"({"person": "Eve", "code": "9", "position": 1,
                                        "number": 1, "dropped": false, "removed": false})"));
    EXPECT_EQ(groups[1]["persons"][3]["person"], "12");  // no label
    const nlohmann::json& row = document["problems"][0]["person_effects"][0];
    EXPECT_EQ(row["group"], "Red team");
    EXPECT_EQ(row["group_code"], "1");
    EXPECT_EQ(row["person"], "Anna");
    EXPECT_EQ(row["person_code"], "5");
  }

  writeStudy("clash.sav", {{5, "Anna"}, {6, "Anna"}});
  const ConsoleRun clash = runWithArguments({"table", "clash.sav", "--group", "team", "--actor",
                                             "rater", "--partner", "target", "-q", "--json",
                                             "c.json"},
                                            folder);
  ASSERT_EQ(clash.status, 0) << clash.errors;
  EXPECT_EQ(clash.errors,
            "kolvan: warning: clash.sav: the value labels of the actor and partner columns name "
            "two persons of group 'Red team' alike ('Anna' for '5' and '6'): the results name the "
            "persons by their codes\n");
  const nlohmann::json document = nlohmann::json::parse(readWholeFile(folder / "c.json"));
  EXPECT_EQ(document["problems"][0]["groups"][0]["persons"][0]["person"], "5");
  EXPECT_EQ(document["problems"][0]["groups"][0]["identifier"], "Red team");
  EXPECT_FALSE(document["table"]["value_labels"]["persons"].get<bool>());
}

// What the run took from the table, on the console (unless -q) and in the listing: which
// column is the one who rates and which the one rated, the variables, the columns skipped.
TEST(TableColumns, TheConsoleAndTheListingSayHowTheTableWasRead) {
  const fs::path folder = freshFolder();
  std::string table;
  for (const std::string& line : splitLines(readWholeFile(kExamples / "single-variable" /
                                                          "data.csv")))
    table += line + (table.empty() ? ",note\n" : ",fine\n");
  writeWholeFile(folder / "data.csv", table);
  const std::string taken =
      "actor = actor (the one who rates), partner = partner (the one rated)\n"
      "variables: LIKING; columns skipped (they hold no number): note\n";
  const ConsoleRun run = runWithArguments({"table", "data.csv"}, folder);
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.console.rfind(taken, 0), 0u) << run.console;
  const std::string listing = readWholeFile(folder / "data.csv.listing.txt");
  EXPECT_NE(listing.find("                     COLUMNS OF THE TABLE\n\n"
                         "      actor = actor (the one who rates), partner = partner (the one "
                         "rated)\n\n"
                         "      variables: LIKING; columns skipped (they hold no number): note\n"),
            std::string::npos);
  const ConsoleRun quiet = runWithArguments({"table", "data.csv", "-q"}, folder);
  ASSERT_EQ(quiet.status, 0) << quiet.errors;
  EXPECT_EQ(quiet.console, "");
  EXPECT_EQ(readWholeFile(folder / "data.csv.listing.txt"), listing);
  fs::remove_all(folder);
}

// A table of one group of five persons a..e, one variable, every ordered pair
// but those left out; identifiers with a tab or a line end are escaped.
std::string tableText(const std::vector<std::pair<std::string, std::string>>& leftOut,
                      const std::string& extraRows = "") {
  const char* const persons[] = {"a", "b", "c", "d", "e"};
  std::string text = "group,actor,partner,LIKE\n";
  int value = 0;
  for (const char* actor : persons)
    for (const char* partner : persons) {
      if (std::string(actor) == partner) continue;
      if (std::find(leftOut.begin(), leftOut.end(),
                    std::pair<std::string, std::string>{actor, partner}) != leftOut.end())
        continue;
      text +=
          std::string("G,") + actor + "," + partner + "," + std::to_string(value++ % 7 + 1) + "\n";
    }
  return text + extraRows;
}

TEST(TableDropIncomplete, DropsThePersonOfAMissingDyadThroughTheCommand) {
  const fs::path folder = freshFolder();
  writeWholeFile(folder / "t.csv", tableText({{"b", "d"}}));
  const ConsoleRun refused = runWithArguments({"table", "t.csv", "-q"}, folder);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.errors.find("actor 'b' and partner 'd'"), std::string::npos) << refused.errors;
  EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"t.csv"}));

  // b and d are each in one gap; of the tie the later person, d, is dropped.
  for (const char* option : {"--drop-incomplete", "--missing=drop"}) {
    SCOPED_TRACE(option);
    std::vector<std::string> arguments{"table", "t.csv", "-q", "--listing", "out.txt"};
    if (std::string(option) == "--missing=drop") {
      arguments.push_back("--missing");
      arguments.push_back("drop");
    } else {
      arguments.push_back(option);
    }
    const ConsoleRun run = runWithArguments(arguments, folder);
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string listing = readWholeFile(folder / "out.txt");
    EXPECT_NE(listing.find("FOLLOWING SUBJECTS DROPPED FROM ANALYSIS"), std::string::npos);
    EXPECT_NE(listing.find("                3         3  c\n          DROPPED         4  d\n"
                           "                4         5  e\n"),
              std::string::npos)
        << listing.substr(listing.find("IDENTIFIERS"));
  }
  fs::remove_all(folder);
}

// The cards' own limits bind only the cards: a reverse limit of more than the
// 5 columns of the reverse card runs, and only saving the cards refuses it.
TEST(TableCardLimits, AReverseLimitLongerThanItsCardRunsButIsNotSaved) {
  const fs::path folder = freshFolder();
  writeWholeFile(folder / "t.csv", tableText({}));
  const std::vector<std::string> arguments{"table",          "t.csv",     "-q",
                                           "--reverse",      "LIKE",      "--reverse-limit",
                                           "8.0625",         "--listing", "out.txt"};
  const ConsoleRun run = runWithArguments(arguments, folder);
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(readWholeFile(folder / "out.txt").find("\n     UPPER PLUS LOWER LIMIT IS    8.\n"),
            std::string::npos);

  std::vector<std::string> saving = arguments;
  saving.back() = "again.txt";
  for (const char* more : {"--save-cards", "cards"}) saving.push_back(more);
  const ConsoleRun refused = runWithArguments(saving, folder);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.errors,
            "kolvan: --save-cards: the reverse limit '8.0625' is longer than the 5 columns of "
            "the reverse card: leave out --save-cards\n");
  EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"out.txt", "t.csv"}));
  fs::remove_all(folder);
}

// Problems of the table: exit status 1, each problem a line of standard error
// (the first 50, then a count; one problem in many rows of a column one line),
// and no file written. The messages themselves
// are the table module's (its tests hold them).
struct TableFault {
  const char* name;
  std::string table;
  std::vector<std::string> options;
  std::string firstLinePart;  // a part of the first line of standard error
  std::size_t lineCount;
  std::string lastLine;  // empty: not checked
};

class TableFaults : public ::testing::TestWithParam<TableFault> {};

TEST_P(TableFaults, StopBeforeAnyFileIsWritten) {
  const TableFault& c = GetParam();
  const fs::path folder = freshFolder();
  writeWholeFile(folder / "t.csv", c.table);
  std::vector<std::string> arguments{"table", "t.csv", "--save-cards", "cards"};
  arguments.insert(arguments.end(), c.options.begin(), c.options.end());
  const ConsoleRun run = runWithArguments(arguments, folder);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.console, "");
  const std::vector<std::string> lines = splitLines(run.errors);
  ASSERT_EQ(lines.size(), c.lineCount) << run.errors;
  EXPECT_NE(lines.front().find(c.firstLinePart), std::string::npos) << lines.front();
  if (!c.lastLine.empty()) {
    EXPECT_EQ(lines.back(), c.lastLine);
  }
  for (const std::string& line : lines) EXPECT_TRUE(startsWith(line, "kolvan: ")) << line;
  EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"t.csv"}));
  fs::remove_all(folder);
}

// The complete table with the first rating (a rates b: 1) left blank.
std::string oneBlankValue() {
  std::string text = tableText({});
  text.replace(text.find("G,a,b,1\n"), 8, "G,a,b,\n");
  return text;
}

// Every one of 20 rows without its three values: 60 problems.
std::string sixtyBlankValues() {
  std::string text = "group,actor,partner,A,B,C\n";
  for (const std::string& line : splitLines(tableText({})))
    if (startsWith(line, "G,")) text += line.substr(0, line.rfind(',')) + ",,,\n";
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Command, TableFaults,
    ::testing::Values(
        TableFault{"MissingValue", oneBlankValue(), {}, "kolvan: t.csv:2: ", 1, ""},
        // The values 1..7 in turn: rows 7 and 14 hold a 7.
        TableFault{
            "ValueOutsideTheRange", tableText({}), {"--range", "1:6"}, "in 2 rows: rows 7, 14", 1,
            ""},
        TableFault{"MissingDyad", tableText({{"c", "a"}}), {}, "kolvan: t.csv", 1, ""},
        TableFault{"NoSuchColumn", tableText({}), {"--vars", "TRUST"}, "TRUST", 1, ""},
        // One problem in many rows of a column is one line.
        TableFault{"RepeatedProblemsOneLineAColumn",
                   sixtyBlankValues(),
                   {"--vars", "A,B,C"},
                   "kolvan: t.csv: column 'A': missing value in 20 rows: rows 1, 2, 3,",
                   3,
                   "kolvan: t.csv: column 'C': missing value in 20 rows: rows 1, 2, 3, 4, 5, 6, "
                   "7, 8, 9, 10, ..."}),
    [](const auto& info) { return std::string(info.param.name); });

// Files that cannot be read or written: exit status 2, and nothing written.
struct TableFileFault {
  const char* name;
  std::vector<std::string> arguments;
  std::string errors;
  std::vector<std::string> namesAfter;
};

class TableFileFaults : public ::testing::TestWithParam<TableFileFault> {};

TEST_P(TableFileFaults, EndWithStatusTwo) {
  const TableFileFault& c = GetParam();
  const fs::path folder = freshFolder();
  writeWholeFile(folder / "t.csv", tableText({}));
  writeWholeFile(folder / "notes.txt", "");
  const ConsoleRun run = runWithArguments(c.arguments, folder);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.errors, c.errors);
  EXPECT_EQ(readWholeFile(folder / "t.csv"), tableText({}));
  EXPECT_EQ(namesIn(folder), c.namesAfter);
  fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Command, TableFileFaults,
    ::testing::Values(
        TableFileFault{"MissingTable",
                       {"table", "absent.csv", "-q"},
                       "kolvan: cannot open table file 'absent.csv': No such file or directory\n",
                       {"notes.txt", "t.csv"}},
        TableFileFault{"ListingIsTheTable",
                       {"table", "t.csv", "-q", "--listing", "./t.csv"},
                       "kolvan: cannot use output file './t.csv': it is the same file as the "
                       "table file 't.csv' and would be overwritten\n",
                       {"notes.txt", "t.csv"}},
        TableFileFault{"CardsInAFile",
                       {"table", "t.csv", "-q", "--save-cards", "notes.txt"},
                       "kolvan: cannot create folder of the saved cards 'notes.txt': it is not "
                       "a folder\n",
                       {"notes.txt", "t.csv"}},
        // The saved data file is claimed first, then refused as the listing; nothing is
        // written, and the folder made for the cards is removed again.
        TableFileFault{
            "ListingIsASavedCard",
            {"table", "t.csv", "-q", "--save-cards", "cards", "--listing", "cards/data.txt"},
            "kolvan: cannot use output file 'cards/data.txt': it is the same file as "
            "the saved data file 'cards/data.txt', another output of this run\n",
            {"notes.txt", "t.csv"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolvan::testing
