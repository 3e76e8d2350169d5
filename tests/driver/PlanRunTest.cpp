// `kolvan plan` run in-process: the outputs do not depend on the threads or on
// the shards a grid is split into, and faults in the arguments or the shards
// end with a message and their exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "../RunHarness.h"
#include "driver/PlanCommandLine.h"
#include "driver/ProgramEntry.h"

namespace kolvan {
namespace {

using testing::freshFolder;
using testing::readWholeFile;

// What one run of the program leaves its caller: the exit status and the two output streams, kept
// apart so that a test can ask for nothing on one while it reads the other.
struct PlanRunOutcome {
  int status = 0;
  std::string out;
  std::string errors;
};

// Runs the program inside the test process with string streams in place of the console. The list
// begins with the subcommand, without a program name, and standard input is empty, so a read meets
// its end at once. Files are still real ones, which is why the tests pass full paths in a fresh
// folder.
PlanRunOutcome runKolvan(std::vector<std::string> arguments) {
  std::istringstream in;
  std::ostringstream out, errors;
  const int status = runProgram(arguments, {in, out, errors});
  return {status, out.str(), errors.str()};
}

// A small grid that goes through every path: two variables, rounding to a
// scale, missing ratings, both tests, a single group and groups too small for
// the jackknife.
std::vector<std::string> smallPlan(const std::filesystem::path& folder, const std::string& json) {
  // The shares come in threes, one triple for each variable, and each triple sums to 1: 0.2 + 0.1
  // + 0.7 and 0.3 + 0.2 + 0.5. The list must keep ending in the seed, --json and its path, because
  // the merge test replaces the seed by counting from the end.
  return {"plan", "--shares", "0.2,0.1,0.7,0.3,0.2,0.5", "--actor-partner-r", "0.3",
          "--reciprocity-r", "0.2,0.4", "--cross-actor-r", "0.4", "--cross-intra-r", "0.3",
          "--scale", "1:7", "--total-variance", "1.5", "--missing-rate", "0.1",
          "--groups", "1:3", "--persons", "4,6", "--test", "all", "--replications", "25",
          "--seed", "99", "--json", (folder / json).string()};
}

// One run on one thread is the reference. A run on two threads, and a merge of three shards, must
// give the same bytes; a difference in rounding, order or random numbers would show up here.
TEST(PlanRun, OutputsDoNotDependOnThreadsOrShards) {
  const auto folder = freshFolder();
  std::vector<std::string> one = smallPlan(folder, "one.json");
  one.insert(one.end(), {"--threads", "1", "--csv", (folder / "one.csv").string(), "--report",
                         (folder / "one.html").string()});
  const PlanRunOutcome whole = runKolvan(one);
  // Stops the test on failure, as all later comparisons read the files of this run.
  ASSERT_EQ(whole.status, 0) << whole.errors;
  EXPECT_EQ(whole.errors, "");
  std::vector<std::string> two = smallPlan(folder, "two.json");
  two.insert(two.end(), {"--threads", "2"});
  // This run asks for JSON only, so the thread count is judged by that file; the CSV file and the
  // report are compared after the merge.
  ASSERT_EQ(runKolvan(two).status, 0);
  const std::string json = readWholeFile(folder / "one.json");
  EXPECT_EQ(json, readWholeFile(folder / "two.json"));

  std::vector<std::string> merge = {"plan", "merge"};
  // The shards run, and are handed to the merge, in the order 3, 1, 2. The merged files can equal
  // those of the whole run only if the merge itself puts the designs back in order.
  for (const char* shard : {"3/3", "1/3", "2/3"}) {
    // The first character is the shard's number, so "3/3" writes shard3.json; this holds for
    // numbers of one digit.
    const std::string name = std::string("shard") + shard[0] + ".json";
    std::vector<std::string> part = smallPlan(folder, name);
    part.insert(part.end(), {"--shard", shard, "--threads", "2"});
    const PlanRunOutcome outcome = runKolvan(part);
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    EXPECT_NE(outcome.out.find("shard " + std::string(1, shard[0]) + " of 3"), std::string::npos);
    merge.push_back((folder / name).string());
  }
  merge.insert(merge.end(), {"--json", (folder / "merged.json").string(), "--csv",
                             (folder / "merged.csv").string(), "--report",
                             (folder / "merged.html").string()});
  const PlanRunOutcome merged = runKolvan(merge);
  ASSERT_EQ(merged.status, 0) << merged.errors;
  // Equality with the whole run also means that the merged file keeps no trace of having been
  // split.
  EXPECT_EQ(readWholeFile(folder / "merged.json"), json);
  EXPECT_EQ(readWholeFile(folder / "merged.csv"), readWholeFile(folder / "one.csv"));
  EXPECT_EQ(readWholeFile(folder / "merged.html"), readWholeFile(folder / "one.html"));
  // The two runs name different output files, so the text on standard output may not mention those
  // names.
  EXPECT_EQ(merged.out, whole.out);
  // The seed is in every output.
  EXPECT_NE(json.find("\"seed\": 99"), std::string::npos);
  EXPECT_NE(whole.out.find("seed 99"), std::string::npos);
  // The leading line break ties the match to the start of a row: seed 99, one group, four persons,
  // then the component and the test.
  EXPECT_NE(readWholeFile(folder / "one.csv").find("\n99,1,4,actor variance (1),across-groups,"),
            std::string::npos);
  EXPECT_NE(readWholeFile(folder / "one.html").find("seed 99"), std::string::npos);
  std::filesystem::remove_all(folder);
}

// Each refused set breaks one rule of a merge: every shard present, none twice, all from the same
// run, and values within the bounds that the command line sets.
TEST(PlanRun, MergeRefusesShardsThatAreNotOneRun) {
  const auto folder = freshFolder();
  // Runs one shard of the small plan under a given seed and leaves its file in the folder. It
  // returns nothing because ASSERT_EQ leaves its function by a plain return.
  auto shard = [&](const std::string& name, const char* part, const char* seed) {
    std::vector<std::string> arguments = smallPlan(folder, name);
    // The third element from the end is the value of --seed. It has to be replaced before --shard
    // is appended, since that moves the end.
    arguments[arguments.size() - 3] = seed;
    arguments.insert(arguments.end(), {"--shard", part});
    ASSERT_EQ(runKolvan(arguments).status, 0);
  };
  // a.json and b.json are the two halves of one run. c.json is also a second half but has seed 98,
  // so only the seed tells it from b.json.
  shard("a.json", "1/2", "99");
  shard("b.json", "2/2", "99");
  shard("c.json", "2/2", "98");
  testing::writeWholeFile(folder / "d.json", "{\"format\": \"something else\"}");
  // Shard 2's file with values no run writes.
  const std::string b = readWholeFile(folder / "b.json");
  // Only the first match is changed, which is the value of variable 1 that the message names. If
  // the pattern stopped matching, the file would equal b.json, the merge would succeed and the
  // case would fail.
  testing::writeWholeFile(
      folder / "e.json",
      std::regex_replace(b, std::regex(R"("actorVariance": [^,]*)"), R"("actorVariance": 1e300)",
                         std::regex_constants::format_first_only));
  // One above the largest count the command line accepts; a shard file does not pass through those
  // options, so the merge has to check the number itself.
  testing::writeWholeFile(
      folder / "f.json",
      std::regex_replace(b, std::regex(R"("replications": 25)"), R"("replications": 100001)"));
  const auto path = [&](const char* name) { return (folder / name).string(); };
  // Status 1 stands for files that were opened but do not make one run, status 2 for a file that
  // cannot be opened. Where two files are given the first is good, so the message must come from
  // the second.
  const struct {
    std::vector<std::string> files;
    int status;
    const char* message;
  } cases[] = {
      {{path("a.json")}, 1, "the files are 1 but the grid is in 2 shards"},
      {{path("a.json"), path("a.json")}, 1, "shard 1 is given twice"},
      {{path("a.json"), path("c.json")}, 1, "is a shard of another run"},
      {{path("a.json"), path("d.json")}, 1, "not a plan file"},
      {{path("a.json"), path("e.json")}, 1, "the actor variance of variable 1 is 1e+300"},
      {{path("a.json"), path("f.json")}, 1, "\"replications\" is out of range"},
      {{path("a.json"), path("missing.json")}, 2, "cannot open plan file"},
  };
  for (const auto& fault : cases) {
    std::vector<std::string> arguments = {"plan", "merge"};
    arguments.insert(arguments.end(), fault.files.begin(), fault.files.end());
    const PlanRunOutcome outcome = runKolvan(arguments);
    SCOPED_TRACE(fault.message);
    EXPECT_EQ(outcome.status, fault.status);
    EXPECT_NE(outcome.errors.find(fault.message), std::string::npos) << outcome.errors;
    // A refused merge prints no part of a table.
    EXPECT_EQ(outcome.out, "");
  }
  // The counterpart: the unchanged halves merge, even in reverse order, so the refusals above come
  // from the faults and not from the files in general.
  const PlanRunOutcome good = runKolvan({"plan", "merge", path("b.json"), path("a.json")});
  EXPECT_EQ(good.status, 0) << good.errors;
  std::filesystem::remove_all(folder);
}

TEST(PlanRun, ArgumentFaultsAreUsageErrors) {
  // A valid pair of design options, lent to the cases that bring none of their own.
  const std::vector<std::string> designs = {"--groups", "5", "--persons", "6"};
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {{"--groups", "5", "--persons", "6"}, "no population"},
      {{"--shares", "0.2,0.1,0.6"}, "must sum to 1"},
      {{"--shares", "0.2,0.1,0.7", "--actor-variance", "1"}, "give one or the other"},
      {{"--actor-variance", "-1"}, "is not a variance of 0 or from 1e-12 to 1e12"},
      {{"--actor-variance", "1", "--reciprocity-r", "1.5"}, "is not a correlation from -1 to 1"},
      {{"--actor-variance", "1", "--cross-actor-r", "0.3"}, "needs two variables"},
      {{"--actor-variance", "1,2,3"}, "at most 2 values"},
      {{"--actor-variance", "1", "--scale", "7:1"}, "LOW must be below HIGH"},
      {{"--actor-variance", "1", "--missing-rate", "0.7"}, "is not a share from 0 to 0.5"},
      {{"--actor-variance", "1", "--test", "bootstrap"}, "is not a test"},
      {{"--actor-variance", "1", "--alpha", "0.05,0.01"}, "one number"},
      {{"--actor-variance", "1", "--shard", "4/3", "--json", "x.json"}, "--shard"},
      {{"--actor-variance", "1", "--shard", "1/3"}, "name the shard's --json file"},
      {{"--actor-variance", "1", "--json", "--quiet"}, "looks like an option"},
      {{"--actor-variance", "1", "--frobnicate", "1"}, "unknown option '--frobnicate'"},
      {{"--actor-variance", "1", "--seed", "-4"}, "--seed"},
  };
  for (const auto& fault : cases) {
    std::vector<std::string> arguments = {"plan"};
    arguments.insert(arguments.end(), fault.arguments.begin(), fault.arguments.end());
    // Completes the arguments so that the fault under test is the only one. The first case has its
    // own designs and lacks a population, so it is left as it is.
    if (fault.arguments.front() != "--groups" &&
        std::find(fault.arguments.begin(), fault.arguments.end(), "--groups") ==
            fault.arguments.end())
      arguments.insert(arguments.end(), designs.begin(), designs.end());
    const PlanRunOutcome outcome = runKolvan(arguments);
    SCOPED_TRACE(fault.message);
    EXPECT_EQ(outcome.status, 2);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // message begins with the prefix.
    EXPECT_EQ(outcome.errors.rfind("kolvan: plan: ", 0), 0u) << outcome.errors;
    EXPECT_NE(outcome.errors.find(fault.message), std::string::npos) << outcome.errors;
    EXPECT_NE(outcome.errors.find("Try 'kolvan plan --help'"), std::string::npos);
  }
  // Help needs neither a population nor designs, and goes to standard output with status 0.
  const PlanRunOutcome help = runKolvan({"plan", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--target-power"), std::string::npos);
}

// Replications are kept until their design is summarised, and variances beyond
// the bounds overflow or underflow the single-precision sums of the estimation:
// both are refused at the command line, the values on the bounds accepted.
TEST(PlanRun, ReplicationsAndVariancesHaveBounds) {
  // The bounds hold for the variance that results, not just for the number typed: a share of 0.5
  // times a total of 1e-12 gives 5e-13, which is refused although the total lies on the bound. In
  // the last case no total is given and the variance equals the share, 1e-13.
  const struct {
    std::vector<std::string> arguments;
    const char* message;  // empty: accepted
  } cases[] = {
      {{"--actor-variance", "1", "--replications", "100000"}, ""},
      {{"--actor-variance", "1", "--replications", "100001"}, "from 1 to 100000"},
      {{"--actor-variance", "1", "--replications", "0"}, "from 1 to 100000"},
      {{"--actor-variance", "1e12", "--relationship-variance", "1e-12"}, ""},
      {{"--actor-variance", "0", "--relationship-variance", "1"}, ""},
      {{"--actor-variance", "1.000001e12"}, "'1.000001e12' is not a variance of 0 or from 1e-12"},
      {{"--actor-variance", "1,9.9e-13"}, "'9.9e-13' is not a variance of 0 or from 1e-12"},
      {{"--actor-variance", "1", "--group-mean-variance", "2e12"}, "--group-mean-variance"},
      {{"--actor-variance", "1e300"}, "is not a variance"},
      {{"--shares", "0.2,0.1,0.7", "--total-variance", "1e12"}, ""},
      {{"--shares", "0.2,0.1,0.7", "--total-variance", "1.1e12"}, "a variance from 1e-12 to 1e12"},
      {{"--shares", "0.5,0.2,0.3", "--total-variance", "1e-12"},
       "the actor variance is 5e-13: a variance must be 0 or from 1e-12 to 1e12 (the share "
       "times --total-variance)"},
      {{"--shares", "0.2,0.1,0.7,1e-13,0.5,0.4999999999999"},
       "the actor variance of variable 2 is 1e-13"},
  };
  for (const auto& entry : cases) {
    // A single group of four persons keeps the accepted cases short, since they really run, one of
    // them with 100000 replications.
    std::vector<std::string> arguments = {"plan", "--groups", "1", "--persons", "4", "-q"};
    arguments.insert(arguments.end(), entry.arguments.begin(), entry.arguments.end());
    // Cases that do not test the number of replications get three.
    if (std::find(arguments.begin(), arguments.end(), "--replications") == arguments.end())
      arguments.insert(arguments.end(), {"--replications", "3"});
    const PlanRunOutcome outcome = runKolvan(arguments);
    SCOPED_TRACE(::testing::PrintToString(entry.arguments));
    if (*entry.message == 0) {
      EXPECT_EQ(outcome.status, 0) << outcome.errors;
      EXPECT_EQ(outcome.errors, "");
      continue;
    }
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.errors.rfind("kolvan: plan: ", 0), 0u) << outcome.errors;
    EXPECT_NE(outcome.errors.find(entry.message), std::string::npos) << outcome.errors;
  }
}

// At the bounds of the variances the table's numbers keep their columns: every
// row splits into its eleven fields, and the mean estimate read from the table
// is the one of the CSV file to its shown digits.
TEST(PlanRun, TableColumnsHoldValuesOfAnyUnit) {
  const auto folder = freshFolder();
  // Both bounds and an ordinary value, so that very large, very small and plain numbers pass
  // through the same columns.
  for (const char* variance : {"1e12", "1e-12", "0.5"}) {
    SCOPED_TRACE(variance);
    const std::string csv = (folder / "plan.csv").string();
    // One variable and one design, so a component and a test together name a single row. The
    // negative correlation can bring estimates below zero, whose sign needs room in its column
    // too.
    const PlanRunOutcome outcome =
        runKolvan({"plan", "--actor-variance", variance, "--relationship-variance", variance,
                   "--reciprocity-r", "-0.3", "--groups", "4", "--persons", "5", "--test", "all",
                   "--replications", "40", "--csv", csv});
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    std::map<std::string, double> csvMeans;  // "component,test" -> mean estimate
    std::istringstream rows(readWholeFile(csv));
    std::string row;
    // Drops the heading row, whose cells are not numbers.
    std::getline(rows, row);
    while (std::getline(rows, row)) {
      std::vector<std::string> fields;
      std::istringstream cells(row);
      for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
      csvMeans[fields[3] + "," + fields[4]] = std::stod(fields[10]);
    }
    // The table gives a component's name once, in a heading with its true value, and the rows of
    // its tests follow; the name is carried along until the next heading.
    std::istringstream lines(outcome.out);
    std::string line, component;
    int rowsRead = 0;
    while (std::getline(lines, line)) {
      if (const auto at = line.find(" (true value "); at != std::string::npos) {
        component = line.substr(0, at);
        continue;
      }
      // A row of numbers has only blanks and digits in its first six columns. Lines with anything
      // else there, such as headings and notes, are passed over.
      if (line.size() < 6 || line.find_first_not_of(" 0123456789") < 6) continue;
      std::istringstream fields(line);
      std::vector<std::string> cells;
      for (std::string cell; fields >> cell;) cells.push_back(cell);
      // Splitting at blanks is the check itself: if a wide number filled its column and touched
      // the next, the two would read as one cell and the count would fall to ten.
      ASSERT_EQ(cells.size(), 11u) << line;
      const double shown = std::stod(cells[5]);
      // Throws, and so fails the test, when the table and the CSV file name a component or a test
      // differently.
      const double written = csvMeans.at(component + "," + cells[2]);
      // Three significant digits with an exponent, four decimals without.
      const bool exponent = cells[5].find('e') != std::string::npos;
      // Half a unit of the fourth decimal is 5e-5: 0.49876 shown as 0.4988 is off by 4e-5 and
      // passes. With an exponent the allowance grows with the value instead.
      EXPECT_NEAR(shown, written, exponent ? 1e-3 * std::abs(written) : 5e-5) << line;
      ++rowsRead;
    }
    // Without this count a table whose rows were all passed over would succeed unread.
    EXPECT_EQ(rowsRead, 5 * 3);  // five components, three tests
  }
  std::filesystem::remove_all(folder);
}

TEST(PlanRun, ImpossibleCorrelationsStopTheRun) {
  const PlanRunOutcome outcome =
      runKolvan({"plan", "--shares", "0.3,0.3,0.4", "--variables", "2", "--cross-actor-r", "0.9",
                 "--cross-actor-partner-r", "0.9", "--cross-partner-r", "-0.9", "--groups", "4",
                 "--persons", "5"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.errors.find("cannot hold together"), std::string::npos) << outcome.errors;
}

TEST(PlanRun, EveryOptionOfItsHelpIsInTheManualPageAndThePlanningTable) {
  const std::string help = planHelpText();
  // A name counts only at the start or after white space or a comma; the group captures it without
  // that character.
  const std::regex option(R"((?:^|[\s,])(--[a-z][a-z0-9-]*))");
  std::string manual = readWholeFile(KOLVAN_MAN_PAGE);
  // Turns \-\-seed into --seed, so that names can be searched for as the help writes them.
  manual = std::regex_replace(manual, std::regex(R"(\\-)"), "-");
  const std::string tables =
      readWholeFile(std::filesystem::path(KOLVAN_SOURCE_DIR) / "docs" / "planning.md");
  int count = 0;
  for (std::sregex_iterator it(help.begin(), help.end(), option), end; it != end; ++it) {
    const std::string name = (*it)[1].str();
    if (name == "--help" || name == "--quiet") continue;
    ++count;
    EXPECT_NE(manual.find(name), std::string::npos) << name << " is not in kolvan.1";
    // The opening backquote is part of the search but no closing one, as a value may follow the
    // name inside the quotes.
    EXPECT_NE(tables.find("`" + name), std::string::npos) << name << " is in no table of planning.md";
  }
  // Guards the loop: if the pattern found nothing, no option would be checked and the test would
  // pass. A name that the help gives twice counts twice.
  EXPECT_GT(count, 25);
  // Both texts fit a terminal of 80 columns.
  std::istringstream lines(help + planUsageText());
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

}  // namespace
}  // namespace kolvan
