// The program as the shell starts it: help, version, usage errors and their
// exit statuses; a card run named on the command line.
#include <gtest/gtest.h>

#include "../RunHarness.h"
#include "driver/CommandLine.h"

namespace kolvan::testing {
namespace {

// Starts the program through runWithArguments and compares its exit status, standard output and
// standard error. Requested information must leave standard error empty, while a refused command
// line must leave standard output empty, so that a script can separate the two.
TEST(ProgramEntry, HelpAndVersionGoToStandardOutputWithStatusZero) {
  for (const char* flag : {"--help", "-h"}) {
    const ConsoleRun run = runWithArguments({flag});
    EXPECT_EQ(run.status, 0) << flag;
    EXPECT_EQ(run.console, helpText()) << flag;
    EXPECT_EQ(run.errors, "") << flag;
  }
  const ConsoleRun version = runWithArguments({"--version"});
  EXPECT_EQ(version.status, 0);
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test that leaves the version number open.
  EXPECT_EQ(version.console.rfind("kolvan ", 0), 0u);
  EXPECT_EQ(version.errors, "");
}

TEST(ProgramEntry, UsageErrorPrintsTheUsageOnStandardErrorWithStatusTwo) {
  // An unknown option, a second file name and a thread count of zero.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--no-such-option"}, {"a.txt", "b.txt"}, {"--threads", "0"}}) {
    const ConsoleRun run = runWithArguments(arguments);
    EXPECT_EQ(run.status, 2) << arguments[0];
    EXPECT_EQ(run.console, "") << arguments[0];
    EXPECT_EQ(run.errors.rfind("kolvan: ", 0), 0u) << arguments[0];
    EXPECT_NE(run.errors.find(usageText()), std::string::npos) << arguments[0];
  }
}

TEST(ProgramEntry, MissingInstructionsFileNamedOnTheCommandLineIsAFileError) {
  const auto folder = freshFolder();
  const ConsoleRun run = runWithArguments({"absent.txt"}, folder);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.errors,
            "kolvan: cannot open I/O instructions file 'absent.txt': No such file or "
            "directory\n");
  // Opening the file for reading must not create it.
  EXPECT_FALSE(std::filesystem::exists(folder / "absent.txt"));
}

}  // namespace
}  // namespace kolvan::testing
