// kolvan --check: the study is read as a run reads it and nothing is written;
// how the cards and records were understood is shown, the slips a user makes
// become visible, and a fault that stops a run gives the run's message and
// exit status in its summary (the check itself ends with 1). Expected columns and values are
// counted by hand from the card and data texts of each test (or read from the example's files).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../RunHarness.h"
#include "../ScratchFolder.h"

namespace kolvan::testing {
namespace {

namespace fs = std::filesystem;

bool shows(const std::string& output, const std::string& text) {
  return output.find(text) != std::string::npos;
}

// Every file under the folder with its contents, to see that nothing changed.
std::vector<std::pair<std::string, std::string>> snapshot(const fs::path& folder) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    files.emplace_back(entry.path().string(),
                       entry.is_regular_file() ? readWholeFile(entry.path()) : "");
  std::sort(files.begin(), files.end());
  return files;
}

class CheckRunTest : public ScratchFolder {
 protected:
  // A study in the folder: io.txt names setup.txt, data.txt and listing.txt.
  void study(const std::string& setup, const std::string& data,
             const std::string& io = "setup.txt\ndata.txt\nlisting.txt\n") {
    writeFile(at("io.txt"), io);
    writeFile(at("setup.txt"), setup);
    writeFile(at("data.txt"), data);
  }

  // kolvan --check [arguments] io.txt, which must leave the folder as it was.
  ConsoleRun check(const std::vector<std::string>& arguments = {}) {
    const auto before = snapshot(folder);
    std::vector<std::string> all{"--check"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    all.push_back("io.txt");
    const ConsoleRun run = runWithArguments(all, folder);
    EXPECT_EQ(snapshot(folder), before) << "the check changed the folder";
    return run;
  }

  // The example's study files; what a run of it wrote there (make run leaves
  // the listing of single-variable beside its files) is left behind.
  void copyExample(const std::string& name) {
    for (const auto& entry : fs::directory_iterator(fs::path(KOLVAN_EXAMPLES) / name)) {
      const std::string file = entry.path().filename().string();
      const bool written = file == "listing.txt" || file.ends_with(".listing.txt") ||
                           entry.path().extension() == ".out";
      if (entry.is_regular_file() && !written)
        fs::copy_file(entry.path(), folder / entry.path().filename());
    }
  }
};

// The problem card of the single-variable example,  5 1  30210000000000000000,
// field by field as the README's table of the card describes it.
TEST_F(CheckRunTest, ShowsTheProblemCardFieldByFieldTheFormatAndTheFirstVariable) {
  copyExample("single-variable");
  const ConsoleRun run = check();
  EXPECT_EQ(run.status, 0) << run.console;
  EXPECT_EQ(run.errors, "");
  const std::string& out = run.console;

  // columns, the value punched there, the field's name
  const std::vector<std::string> fields = {"    1-2         5  group size",
                                           "    3-4         1  dyadic variables",
                                           "    5-7         3  groups",
                                           "    8           0  jackknife",
                                           "    9           2  input pattern",
                                           "    10          1  output option",
                                           "    11          0  personality signal",
                                           "    12-13       0  personality variables",
                                           "    25-27       0  total number dropped"};
  for (const std::string& field : fields) EXPECT_TRUE(shows(out, field)) << field << "\n" << out;
  EXPECT_TRUE(shows(out, "group size                 every group has 5 persons"));
  EXPECT_TRUE(shows(out, "input pattern              persons fastest moving"));
  EXPECT_TRUE(shows(out, "  dyadic variables: 1 LIKING\n"));
  EXPECT_TRUE(shows(out, "  sizes: 3 groups of 5 persons; 15 persons analysed in all\n"));

  // (5F2.0): value k in columns 2k-1 to 2k, for partner k.
  for (int k = 1; k <= 5; ++k) {
    char line[80];
    std::snprintf(line, sizeof line, "value %d: columns %d-%d (F2.0)", k, 2 * k - 1, 2 * k);
    EXPECT_TRUE(shows(out, line)) << line;
    EXPECT_TRUE(shows(out, "LIKING, partner " + std::to_string(k) + "\n"));
  }

  // The first group's scores are the first five lines of data.txt, two columns a score.
  const std::vector<std::string> data = splitLines(readWholeFile(folder / "data.txt"));
  for (int actor = 1; actor <= 5; ++actor) {
    std::string row = "      " + std::to_string(actor);
    for (int partner = 1; partner <= 5; ++partner)
      row += "  " + std::to_string(std::stoi(data[static_cast<std::size_t>(actor - 1)].substr(
                        static_cast<std::size_t>(2 * partner - 2), 2)));
    EXPECT_TRUE(shows(out, row + "\n")) << row << "\n" << out;
  }
  EXPECT_TRUE(shows(out, "  group 2: 5 persons, data lines 6-10\n"));
  EXPECT_TRUE(shows(out, "  group 3: 5 persons, data lines 11-15\n"));
  EXPECT_TRUE(shows(out, "END OF DATA: every line of data.txt was read"));
  EXPECT_TRUE(shows(out, "CHECK FINISHED: 0 errors, 0 warnings"));
}

// Every bundled example checks clean and writes nothing, its result files included.
TEST_F(CheckRunTest, ExamplesCheckCleanAndNoResultFileIsWritten) {
  for (const char* name :
       {"single-variable", "self-and-personality", "constructs", "unequal-groups"}) {
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    copyExample(name);
    const ConsoleRun run = check();
    EXPECT_EQ(run.status, 0) << name << "\n" << run.console;
    EXPECT_TRUE(shows(run.console, "CHECK FINISHED: 0 errors, 0 warnings")) << name;
    EXPECT_FALSE(fs::exists(folder / "listing.txt")) << name;
    if (std::string(name) == "self-and-personality") {
      // Once named by its role ("... file file:" was a slip).
      EXPECT_TRUE(shows(run.console, "  individual differences file: individual-differences.out "
                                     "(a run writes it; the check does not)"))
          << run.console;
    }
  }
  // The last two examples name their result files; they are shown, not written.
  EXPECT_FALSE(fs::exists(folder / "construct-results.out"));
}

struct Slip {
  const char* name;
  std::string setup;
  std::string data;
  std::vector<std::string> arguments;
  int status;
  std::vector<std::string> shown;     // the check prints each of these
  std::vector<std::string> notShown;  // and none of these
};

void PrintTo(const Slip& slip, std::ostream* out) { *out << slip.name; }

class CheckSlips : public CheckRunTest, public ::testing::WithParamInterface<Slip> {};

TEST_P(CheckSlips, TheSlipIsVisible) {
  const Slip& slip = GetParam();
  study(slip.setup, slip.data);
  const ConsoleRun run = check(slip.arguments);
  EXPECT_EQ(run.status, slip.status) << run.console;
  for (const std::string& text : slip.shown)
    EXPECT_TRUE(shows(run.console, text)) << "missing: " << text << "\n" << run.console;
  for (const std::string& text : slip.notShown)
    EXPECT_FALSE(shows(run.console, text)) << "unexpected: " << text << "\n" << run.console;
}

// Four persons, persons fastest moving.
const std::string kFourPersons = Card{.groupSize = 4, .inputPattern = 2}.text();

INSTANTIATE_TEST_SUITE_P(
    Slips, CheckSlips,
    ::testing::Values(
        // Data punched two columns a score, read with F3.0: line 1 " 0 5 3 6" gives
        // " 0 " = 0, "5 3" = 53, " 6" = 6 and a blank field 0 beyond the line's end.
        Slip{"FieldWidthThreeInsteadOfTwo",
             "WIDTH\n" + kFourPersons + "    LIKING\n(4F3.0)\n",
             " 0 5 3 6\n 2 0 4 5\n 3 4 0 5\n 7 6 5 0\n",
             {"--range", "1:7"},
             0,
             {"value 2: columns 4-6 (F3.0)",
              "data.txt:1:4: the field '5 3' (columns 4-6, F3.0) has blanks between its "
              "characters",
              "data.txt:1:4: score 53 is outside --range 1:7 (group 1, actor 1, partner 2, "
              "LIKING)",
              "data.txt:1:10: score 0 (a blank field) is outside --range 1:7 (group 1, actor 1, "
              "partner 4, LIKING)",
              "      1   0  53   6   0\n"},
             {}},
        // (8F2.0) where (4F2.0/4F2.0) was meant: the second variable is read from the
        // blank columns 9-16 of each actor's first line, and every other line is left.
        Slip{"OneLineFormatForTwoLinesOfData",
             "SLASH\n" + Card{.groupSize = 4, .dyadicCount = 2, .inputPattern = 2}.text() +
                 "    LIKING      COLD\n(8F2.0)\n",
             " 0 1 2 3\n 0 4 5 6\n 7 0 1 2\n 3 0 4 5\n 6 5 0 4\n 3 2 0 1\n 4 3 2 0\n"
             " 6 5 4 0\n",
             {},
             0,
             {"value 5: columns 9-10 (F2.0)   COLD, partner 1",
              // actor 1's own position is partner 1; partners 2-4 from columns 11-16
              "data.txt:1:11: group 1, actor 1, COLD: all 3 fields are blank and read as 0",
              "data.txt:2:9: group 1, actor 2, COLD: all 3 fields are blank",
              "data.txt:5: DATA STILL REMAIN AT THE END OF DATA FILE: lines 5-8 are not read"},
             {}},
        // The second line of group 2 is missing: group 2's actor 2 reads actor 3's line,
        // whose own position (columns 3-4) holds 8, and the data end in group 3.
        Slip{"DataLineMissingInGroupTwo",
             "MISSING\n" + Card{.groupSize = 4, .groupCount = 3, .inputPattern = 2}.text() +
                 "    LIKING\n(4F2.0)\n",
             " 0 1 2 3\n 4 0 5 6\n 7 8 0 9\n 1 2 3 0\n"   // group 1
             " 0 4 5 6\n 7 8 0 9\n 1 2 3 0\n"             // group 2, line of actor 2 missing
             " 0 1 2 3\n 4 0 5 6\n 7 8 0 9\n 1 2 3 0\n",  // group 3
             {},
             1,
             {"data.txt:6:3: group 2, actor 2, LIKING: the actor's own position holds 8, not 0",
              "  group 2: 4 persons, data lines 5-8\n",
              "error: a run would stop where data.txt ends, after line 11",
              "PREMATURE END OF DATA IN GROUP   3", "FATAL ERROR ENCOUNTERED"},
             {"data.txt:1:", "data.txt:2:", "data.txt:3:", "data.txt:4:", "data.txt:5:"}},
        // Digits past column 27 of the problem card, which no field reads.
        Slip{"DigitsPastColumnTwentySevenOfTheProblemCard",
             "PAST 27\n 4 1  1020                  12\n    LIKING\n(4F2.0)\n",
             " 0 1 2 3\n 4 0 5 6\n 7 8 0 9\n 1 2 3 0\n",
             {},
             0,
             {"setup.txt:2:29: columns 29-30 hold '12', which no field reads",
              "    columns 28-30: no field reads them\n"},
             {}}),
    [](const ::testing::TestParamInfo<Slip>& info) { return std::string(info.param.name); });

TEST_F(CheckRunTest, ColumnsNoFieldReadsAreWarnedOnceForARunOfLines) {
  // Three characters a score, read two columns a score: column 9 of every line is left.
  study("UNREAD\n" + kFourPersons + "    LIKING\n(4F2.0)\n",
        " 0 1 2 37\n 4 0 5 67\n 7 8 0 97\n 1 2 3 07\n");
  const ConsoleRun run = check();
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(shows(run.console,
                    "  warning: data.txt:1:9: column 9 of lines 1-4 hold characters that no "
                    "field reads, such as '7' on line 1\n"))
      << run.console;
}

TEST_F(CheckRunTest, BlankLineReadAsDataIsWarned) {
  study("BLANK\n" + kFourPersons + "    LIKING\n(4F2.0)\n", " 0 1 2 3\n\n 7 8 0 9\n 1 2 3 0\n");
  const ConsoleRun run = check();
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(shows(run.console,
                    "warning: data.txt:2: a blank line is read as data of group 1: its 4 values "
                    "read as 0"))
      << run.console;
  // The blank line is the whole row of actor 2: one warning, not two.
  EXPECT_FALSE(shows(run.console, "actor 2, LIKING: all")) << run.console;
}

// Faults that stop a run: the check ends with status 1, names the run's exit status, shows
// the lines the run ends its listing (or console) with, or writes the run's
// line on standard error; both run on copies of one study.
enum class RunMessage { InTheListing, OnTheConsole, OnStandardError };

struct StoppingFault {
  const char* name;
  std::string setup;
  std::string data;
  std::string io;
  RunMessage message = RunMessage::InTheListing;
};

void PrintTo(const StoppingFault& fault, std::ostream* out) { *out << fault.name; }

class CheckStops : public CheckRunTest, public ::testing::WithParamInterface<StoppingFault> {};

TEST_P(CheckStops, AsTheRunStops) {
  const StoppingFault& fault = GetParam();
  study(fault.setup, fault.data, fault.io);
  const ConsoleRun checked = check();

  const fs::path runFolder = copyOfStudy(folder);
  const ConsoleRun ran = runWithArguments({"io.txt"}, runFolder);
  EXPECT_NE(ran.status, 0);
  EXPECT_EQ(checked.status, 1) << checked.console;
  EXPECT_TRUE(
      shows(checked.console, "a run would end with exit status " + std::to_string(ran.status)))
      << checked.console;
  EXPECT_TRUE(shows(checked.console, "  error: ")) << checked.console;
  if (fault.message == RunMessage::OnStandardError) {
    EXPECT_EQ(checked.errors, ran.errors);
    fs::remove_all(runFolder);
    return;
  }
  // The last lines of the run's listing, or of its console, stand in the check's output.
  const std::string runText = fault.message == RunMessage::InTheListing
                                  ? readWholeFile(runFolder / "listing.txt")
                                  : ran.console;
  std::vector<std::string> tail;
  for (const std::string& line : splitLines(runText)) {
    const auto first = line.find_first_not_of(' ');
    if (first != std::string::npos) tail.push_back(line.substr(first));
  }
  ASSERT_GE(tail.size(), 3u);
  for (std::size_t i = tail.size() - 3; i < tail.size(); ++i)
    EXPECT_TRUE(shows(checked.console, tail[i])) << tail[i] << "\n" << checked.console;
  fs::remove_all(runFolder);
}

const std::string kIo = "setup.txt\ndata.txt\nlisting.txt\n";
const std::string kClean = " 0 1 2 3\n 4 0 5 6\n 7 8 0 9\n 1 2 3 0\n";

INSTANTIATE_TEST_SUITE_P(
    Faults, CheckStops,
    ::testing::Values(
        StoppingFault{
            "GroupSizeAbove45",
            "T\n" + Card{.groupSize = 46, .inputPattern = 2}.text() + "  LIKING\n(F2.0)\n", kClean,
            kIo},
        StoppingFault{"FormatCardMissing", "T\n" + kFourPersons + "  LIKING\n", kClean, kIo},
        StoppingFault{"NotANumberInTheData", "T\n" + kFourPersons + "  LIKING\n(4F2.0)\n",
                      " 0 1 2 3\n 4 x 5 6\n 7 8 0 9\n 1 2 3 0\n", kIo},
        StoppingFault{
            "DroppedTotalDiffers",
            "T\n" +
                Card{.groupSize = 5, .inputPattern = 2, .dropOption = 1, .droppedTotal = 2}.text() +
                "  LIKING\n(5F2.0)\n11101\n",
            " 0 1 2 3 4\n 4 0 5 6 7\n 7 8 0 9 1\n 1 2 3 0 2\n 2 3 4 5 0\n", kIo},
        StoppingFault{"ConstructNumberOutOfRange",
                      "T\n" +
                          Card{.groupSize = 4,
                               .dyadicCount = 2,
                               .inputPattern = 1,
                               .outputOption = 2,
                               .constructCount = 1}
                              .text() +
                          "         A         B\n 1 3\n 1 2\n         C\n(8F2.0)\n",
                      kClean, kIo},
        StoppingFault{"ResultFileNameMissing",
                      "T\n" +
                          Card{.groupSize = 4, .inputPattern = 2, .actorPartnerOption = 5}.text() +
                          "  LIKING\n(4F2.0)\n",
                      kClean, kIo, RunMessage::OnTheConsole},
        StoppingFault{"ResultFileIsTheListing",
                      "T\n" +
                          Card{.groupSize = 4, .inputPattern = 2, .actorPartnerOption = 5}.text() +
                          "  LIKING\n(4F2.0)\n",
                      kClean, kIo + "listing.txt\n", RunMessage::OnStandardError},
        StoppingFault{"ListingIsTheSetupFile", "T\n" + kFourPersons + "  LIKING\n(4F2.0)\n", kClean,
                      "setup.txt\ndata.txt\nsetup.txt\n", RunMessage::OnStandardError},
        // A second problem would overwrite the first one's construct results.
        StoppingFault{"ResultFileNamedAgainByALaterProblem",
                      "T\n" + Card{.groupSize = 4, .inputPattern = 2, .outputOption = 4}.text() +
                          "  LIKING\n(4F2.0)\nT\n" +
                          Card{.groupSize = 4, .inputPattern = 2, .outputOption = 4}.text() +
                          "  LIKING\n(4F2.0)\n",
                      kClean + kClean, kIo + "results.out\nresults.out\n",
                      RunMessage::OnStandardError}),
    [](const ::testing::TestParamInfo<StoppingFault>& info) {
      return std::string(info.param.name);
    });

TEST_F(CheckRunTest, MissingFilesAreTheRunsFileErrors) {
  const ConsoleRun noInstructions = runWithArguments({"--check", "absent.txt"}, folder);
  EXPECT_EQ(noInstructions.status, 1);
  EXPECT_EQ(noInstructions.errors,
            "kolvan: cannot open I/O instructions file 'absent.txt': No such file or "
            "directory\n");

  writeFile(at("io.txt"), kIo);
  writeFile(at("setup.txt"), "T\n" + kFourPersons + "  LIKING\n(4F2.0)\n");
  const ConsoleRun noData = check();
  EXPECT_EQ(noData.status, 1);
  EXPECT_EQ(noData.errors, "kolvan: cannot open data file 'data.txt': No such file or directory\n");
  EXPECT_TRUE(shows(noData.console, "  error: cannot open data file 'data.txt'"));
}

TEST_F(CheckRunTest, FatalSetupErrorStillShowsTheCard) {
  study("T\n" + Card{.groupSize = 46, .inputPattern = 2}.text() + "  LIKING\n(F2.0)\n", kClean);
  const ConsoleRun run = check();
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(shows(run.console, "    1-2        46  group size")) << run.console;
  EXPECT_TRUE(shows(run.console, "error: a run would stop at setup.txt line 2"));
  EXPECT_TRUE(shows(run.console, "GROUP SIZE CANNOT EXCEED 45\n"));
  EXPECT_EQ(run.errors, "kolvan: a run would stop: GROUP SIZE CANNOT EXCEED 45\n");
}

TEST_F(CheckRunTest, QuietShowsOnlyWarningsAndErrors) {
  study("T\n" + kFourPersons + "  LIKING\n(4F2.0)\n", kClean);
  const ConsoleRun clean = check({"-q"});
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.console, "");

  study("T\n" + kFourPersons + "  LIKING\n(4F2.0)\n", kClean + "\n");
  const ConsoleRun left = check({"-q"});
  EXPECT_EQ(left.status, 0);
  EXPECT_EQ(left.console,
            "  warning: data.txt:5: DATA STILL REMAIN AT THE END OF DATA FILE: line 5 is not "
            "read by any group (blank lines only)\n");
}

TEST_F(CheckRunTest, WithoutIoFileTheConsoleQuestionIsAsked) {
  study("T\n" + kFourPersons + "  LIKING\n(4F2.0)\n", kClean);
  const ConsoleRun run = runWithArguments({"--check"}, folder, "io.txt\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.console.rfind(" WHAT FILE CONTAINS I/O INSTRUCTIONS?\nCHECK OF io.txt", 0), 0u)
      << run.console;
}

// --range in a run: one line on standard error per score outside the range,
// the listing the same as without it.
TEST_F(CheckRunTest, RangeInARunWarnsOnStandardErrorAndLeavesTheListing) {
  // Self ratings on: the diagonal counts. Actor 2 gave partner 3 a 9 (line 2,
  // columns 5-6); actor 4's self rating is 0 (line 4, columns 7-8).
  study("T\n" + Card{.groupSize = 4, .inputPattern = 2, .selfMeasures = 1}.text() +
            "  LIKING\n(4F2.0)\n",
        " 5 1 2 3\n 4 6 9 6\n 7 7 6 2\n 1 2 3 0\n");
  const ConsoleRun plain = runWithArguments({"-q", "io.txt"}, folder);
  ASSERT_EQ(plain.status, 0) << plain.errors;
  const std::string listing = readWholeFile(folder / "listing.txt");
  const ConsoleRun ranged = runWithArguments({"-q", "--range", "1:7", "io.txt"}, folder);
  EXPECT_EQ(ranged.status, 0);
  EXPECT_EQ(readWholeFile(folder / "listing.txt"), listing);
  EXPECT_EQ(ranged.errors,
            "kolvan: data.txt:2:5: score 9 is outside --range 1:7 (group 1, actor 2, partner 3, "
            "variable 1)\n"
            "kolvan: data.txt:4:7: score 0 is outside --range 1:7 (group 1, self rating of "
            "person 4, variable 1)\n");
}

}  // namespace
}  // namespace kolvan::testing
