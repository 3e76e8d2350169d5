/*
 * Runs the whole program from its console question to its exit status and checks the console text,
 * the listing, the error stream and the files left behind. Tests about file names write their own
 * instructions file and go through runWith, while tests about problem content pass setup and data
 * text to runProblem. Across these tests status 0 is a completed run, 1 a run stopped by its input
 * running out or being invalid, and 2 a file name that is blank or cannot be used.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "../RunHarness.h"

namespace kolvan {
namespace {

using testing::readWholeFile;
using testing::splitLines;
using testing::writeWholeFile;
using Lines = std::vector<std::string>;

struct Outcome {
  int status;
  Lines console;
  std::string errors;
};

// Runs with the given I/O instructions text (names relative to the folder).
Outcome runWith(const std::filesystem::path& dir, const std::string& instructions) {
  // The instructions are stored in the same folder as the other files, so io.txt counts in any
  // check of the folder's contents.
  writeWholeFile(dir / "io.txt", instructions);
  const testing::ConsoleRun run = testing::runFromConsole("io.txt\n", dir);
  return {run.status, splitLines(run.console), run.errors};
}

// Closes the output of a fatal stop: on the console when the file names run out, in the listing
// when a problem fails.
const Lines kFatal = {"", "      FATAL ERROR ENCOUNTERED", "      PROCESSING DISCONTINUED"};
const Lines kBanner = {"",
                       "",
                       "",
                       "          PROGRAM KOLVAN         VERSION V.1 7/93",
                       "",
                       "            PROGRAM DESIGNED FOR SOCIAL RELATIONS ANALYSIS",
                       "            OF ROUND ROBIN DESIGNS"};

Lines join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Two names are given where three are wanted. Both are echoed before the stop, and no output file
// appears.
TEST(RunDriver, InstructionsFileTooShort) {
  const auto dir = testing::freshFolder();
  writeWholeFile(dir / "setup.txt", "");
  writeWholeFile(dir / "data.txt", "");
  const Outcome outcome = runWith(dir, "setup.txt\ndata.txt\n");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.console, join({{" WHAT FILE CONTAINS I/O INSTRUCTIONS?", "",
                                    "          INSTRUCTIONS TO KOLVAN: setup.txt", "",
                                    "          DATA FILE: data.txt", "",
                                    "             SETUP FILE MUST HAVE MORE LINES"},
                                   kFatal}));
  EXPECT_FALSE(std::filesystem::exists(dir / "out.txt"));
  // The three files are setup.txt, data.txt and io.txt, all written by the test itself.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 3);
}

// With no title line there is no problem to run, which is a normal end. A single blank line in the
// data still counts as an unread record and is reported.
TEST(RunDriver, EmptySetupFileWritesNothingUnlessDataRemain) {
  auto result = testing::runProblem("", "");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.listing, "");
  result = testing::runProblem("", "\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.listingLines, (Lines{"", "      DATA STILL REMAIN AT THE END OF DATA FILE",
                                        "      CHECK TO SEE THAT ALL THE DATA ARE READ"}));
}

TEST(RunDriver, TitleWithoutProblemCard) {
  const auto result = testing::runProblem("A TITLE\n", "");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.listingLines,
            join({kBanner, {"", "      PREMATURE END OF DATA, EXPECTING PROBLEM CARD"}, kFatal}));
  EXPECT_NE(result.errors.find("processing discontinued"), std::string::npos);
}

// One group of four, one variable, dyad pattern: 12 records.
const std::string kProblem = "TITLE\n 4 1  1\n  LIKING\n(F2.0)\n";
// One rating per line in a two-column field, so " 6" is the fifth record. The invalid data test
// relies on that position.
const std::string kData = " 3\n 5\n 4\n 2\n 6\n 1\n 4\n 4\n 2\n 5\n 2\n 3\n";

// Each problem takes 12 records, so the second starts at record 13 and only the line "extra" is
// left over. Had the data file been rewound between problems, more would remain, but the message
// would be the same.
TEST(RunDriver, TwoProblemsReadTheDataFileInSequence) {
  const auto result = testing::runProblem(kProblem + kProblem, kData + kData + "extra\n");
  EXPECT_EQ(result.status, 0) << result.errors;
  const auto& lines = result.listingLines;
  int banners = 0, ends = 0;
  // The banner is recognised by its one line with the program name, which makes the count one per
  // problem.
  for (const auto& line : lines) {
    banners += line == kBanner[3];
    ends += line == "                     END OF PROCESSING FOR ONE GROUP";
  }
  EXPECT_EQ(banners, 2);
  EXPECT_EQ(ends, 2);
  ASSERT_GE(lines.size(), 3u);
  // The notice about remaining data has two text lines, so its first is the last but one of the
  // listing.
  EXPECT_EQ(lines[lines.size() - 2], "      DATA STILL REMAIN AT THE END OF DATA FILE");
}

TEST(RunDriver, FatalStopEndsTheRunWithoutFurtherProblems) {
  const auto result = testing::runProblem(kProblem + "TITLE\n", kData);
  EXPECT_EQ(result.status, 1);
  // Five lines are the blank line, the message and the three lines of kFatal. The first problem's
  // results come before them.
  const Lines tail(result.listingLines.end() - 5, result.listingLines.end());
  EXPECT_EQ(tail, join({{"", "      PREMATURE END OF DATA, EXPECTING PROBLEM CARD"}, kFatal}));
}

TEST(RunDriver, InvalidCardIsAReadingError) {
  const auto result = testing::runProblem("TITLE\n 4 X  1\n", "");
  EXPECT_EQ(result.status, 1);
  const Lines tail(result.listingLines.end() - 5, result.listingLines.end());
  EXPECT_EQ(tail, join({{"", "      INVALID INPUT IN SETUP FILE LINE     2"}, kFatal}));
  // The X stands in column 3 of the second setup line. The listing gives only the line, the error
  // stream also the column.
  EXPECT_NE(result.errors.find("setup.txt:2:3: "), std::string::npos) << result.errors;
}

TEST(RunDriver, InvalidDataIsAReadingErrorNamingTheLine) {
  std::string data = kData;
  // The replacement keeps the field two columns wide but leaves it without a digit. The reported
  // column is 1, where the field starts, not 2, where the point stands.
  data.replace(data.find(" 6"), 2, " .");
  const auto result = testing::runProblem(kProblem, data);
  EXPECT_EQ(result.status, 1);
  const Lines tail(result.listingLines.end() - 5, result.listingLines.end());
  EXPECT_EQ(tail, join({{"", "      INVALID INPUT IN DATA FILE LINE     5"}, kFatal}));
  EXPECT_NE(result.errors.find("data.txt:5:1: "), std::string::npos) << result.errors;
}

TEST(RunDriver, MissingInputFileIsNotCreated) {
  const auto dir = testing::freshFolder();
  writeWholeFile(dir / "setup.txt", kProblem);
  const Outcome outcome = runWith(dir, "setup.txt\nmissing.txt\nout.txt\n");
  EXPECT_EQ(outcome.status, 2);
  EXPECT_FALSE(std::filesystem::exists(dir / "missing.txt"));
  // A data file that cannot be opened must also leave no output file behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "out.txt"));
  EXPECT_NE(outcome.errors.find("cannot open data file 'missing.txt'"), std::string::npos)
      << outcome.errors;
}

TEST(RunDriver, OutputFileNamingAnInputFileIsRefused) {
  const auto dir = testing::freshFolder();
  writeWholeFile(dir / "setup.txt", kProblem);
  writeWholeFile(dir / "data.txt", kData);
  // The leading ./ spells the setup file differently, so comparing the names as plain text would
  // not detect the clash.
  const Outcome outcome = runWith(dir, "setup.txt\ndata.txt\n./setup.txt\n");
  EXPECT_EQ(outcome.status, 2);
  // Opening the file for output would have emptied it, so unchanged text shows the refusal came
  // first.
  EXPECT_EQ(readWholeFile(dir / "setup.txt"), kProblem);
}

// A name that is present but blank gives status 2, unlike a missing line, which gives 1.
TEST(RunDriver, BlankFileNameIsAnError) {
  const auto dir = testing::freshFolder();
  const Outcome outcome = runWith(dir, "   \n");
  EXPECT_EQ(outcome.status, 2);
}

// The question is still printed, but no file names are echoed because none were read.
TEST(RunDriver, NoConsoleAnswerIsLikeATooShortInstructionsFile) {
  const testing::ConsoleRun run = testing::runFromConsole("");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(splitLines(run.console), join({{" WHAT FILE CONTAINS I/O INSTRUCTIONS?", "",
                                            "             SETUP FILE MUST HAVE MORE LINES"},
                                           kFatal}));
}

}  // namespace
}  // namespace kolvan
