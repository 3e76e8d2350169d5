// An output that cannot be written whole: a device that is always full and a
// small file system that fills up, for every kind of output of a run. The run
// says which file and why, ends with exit status 2, leaves the earlier file of
// that name as it was and no temporary file; the listing, when it can be
// written, records the failure; standard error never sends the user to a
// listing that does not hold the reason.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "../layout/ScratchFolder.h"
#include "OutputProblems.h"
#include "driver/RunDriver.h"
#include "layout/OutputError.h"

namespace kolvan::testing {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kFatalLines{"", "      FATAL ERROR ENCOUNTERED",
                                           "      PROCESSING DISCONTINUED"};

std::vector<std::string> lastLines(const std::string& text, std::size_t count) {
  const std::vector<std::string> lines = splitLines(text);
  return {lines.end() - static_cast<long>(std::min(count, lines.size())), lines.end()};
}

// A fresh folder with a small file system mounted at `small` (16 KiB: a few
// pages) when the system allows it; tests that need it skip otherwise.
class OutputFailure : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = freshFolder();
    ASSERT_FALSE(folder.empty());
    small = folder / "small";
    fs::create_directory(small);
    if (::mount("tmpfs", small.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=16k") == 0)
      mounted = true;
    else
      mountRefusal = std::strerror(errno);
  }
  void TearDown() override {
    if (mounted) ::umount2(small.c_str(), MNT_DETACH);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  void skipUnlessMounted() {
    if (!mounted)
      GTEST_SKIP() << "cannot mount a small tmpfs here (" << mountRefusal
                   << "); the full file system needs root, as in CI";
  }

  fs::path folder;
  fs::path small;
  bool mounted = false;
  std::string mountRefusal;
};

// Which output of the run cannot be written, and where it goes.
enum class FailingOutput { Listing, ConstructResults, IndividualDifferences };
enum class FullPlace { DeviceFull, SmallFileSystem };

struct FullCase {
  const char* name;
  FailingOutput output;
  FullPlace place;
};

class FullOutput : public OutputFailure, public ::testing::WithParamInterface<FullCase> {};

TEST_P(FullOutput, NamesTheFileAndTheReasonAndKeepsTheEarlierFile) {
  const FullCase& c = GetParam();
  if (c.place == FullPlace::SmallFileSystem) skipUnlessMounted();
  if (IsSkipped()) return;
  // 100 groups: each output is far larger than 16 KiB.
  OutputProblem problem{.groups = 100, .persons = 10, .variables = 6};
  problem.groupReports = c.output == FailingOutput::Listing;
  if (c.output == FailingOutput::ConstructResults)
    problem.resultFile = ResultFile::ConstructResults;
  if (c.output == FailingOutput::IndividualDifferences)
    problem.resultFile = ResultFile::IndividualDifferences;
  writeWholeFile(folder / "setup.txt", outputProblemSetup(problem));
  writeWholeFile(folder / "data.txt", outputProblemData(problem));

  const std::string target = c.place == FullPlace::DeviceFull ? "/dev/full" : "small/out.txt";
  const std::string earlier = "an earlier file\n";
  if (c.place == FullPlace::SmallFileSystem) writeWholeFile(small / "out.txt", earlier);
  const bool listingFails = c.output == FailingOutput::Listing;
  std::vector<std::string> names{"setup.txt", "data.txt", listingFails ? target : "listing.txt"};
  if (!listingFails) names.push_back(target);
  writeWholeFile(folder / "io.txt", instructionLines(names));

  const ConsoleRun run = runWithArguments({"-q", "io.txt"}, folder);
  EXPECT_EQ(run.status, 2);
  const std::string role = listingFails ? "output file"
                           : c.output == FailingOutput::ConstructResults
                               ? "construct results file"
                               : "individual differences file";
  EXPECT_EQ(run.errors,
            "kolvan: cannot write " + role + " '" + target + "': No space left on device\n");
  if (c.place == FullPlace::SmallFileSystem) {
    EXPECT_EQ(readWholeFile(small / "out.txt"), earlier);
    EXPECT_EQ(namesIn(small), (std::vector<std::string>{"out.txt"}));
  }
  if (!listingFails) {
    const std::vector<std::string> expected{"", "      CANNOT WRITE FILE: " + target,
                                            kFatalLines[0], kFatalLines[1], kFatalLines[2]};
    EXPECT_EQ(lastLines(readWholeFile(folder / "listing.txt"), 5), expected);
  }
  EXPECT_EQ(namesIn(folder),
            listingFails ? (std::vector<std::string>{"data.txt", "io.txt", "setup.txt", "small"})
                         : (std::vector<std::string>{"data.txt", "io.txt", "listing.txt",
                                                     "setup.txt", "small"}));
}

INSTANTIATE_TEST_SUITE_P(
    EveryOutput, FullOutput,
    ::testing::Values(
        FullCase{"ListingOnDeviceFull", FailingOutput::Listing, FullPlace::DeviceFull},
        FullCase{"ListingOnFullFileSystem", FailingOutput::Listing, FullPlace::SmallFileSystem},
        FullCase{"ConstructResultsOnDeviceFull", FailingOutput::ConstructResults,
                 FullPlace::DeviceFull},
        FullCase{"ConstructResultsOnFullFileSystem", FailingOutput::ConstructResults,
                 FullPlace::SmallFileSystem},
        FullCase{"IndividualDifferencesOnDeviceFull", FailingOutput::IndividualDifferences,
                 FullPlace::DeviceFull},
        FullCase{"IndividualDifferencesOnFullFileSystem", FailingOutput::IndividualDifferences,
                 FullPlace::SmallFileSystem}),
    [](const auto& info) { return std::string(info.param.name); });

// The JSON, CSV and HTML outputs all go through writeWholeOutput.
TEST_F(OutputFailure, WholeOutputOnAFullDeviceOrFileSystem) {
  std::ostringstream console, errors;
  StreamPrinter consolePrinter(console);
  RunFiles run(consolePrinter, errors);
  const std::string text(100000, 'j');
  try {
    writeWholeOutput(run, "/dev/full", "JSON file", text);
    ADD_FAILURE() << "no OutputError";
  } catch (const OutputError& error) {
    EXPECT_STREQ(error.what(), "cannot write JSON file '/dev/full': No space left on device");
  }
  skipUnlessMounted();
  if (IsSkipped()) return;
  writeWholeFile(small / "results.json", "{}\n");
  const std::string name = (small / "results.json").string();
  try {
    writeWholeOutput(run, name, "JSON file", text);
    ADD_FAILURE() << "no OutputError";
  } catch (const OutputError& error) {
    EXPECT_EQ(std::string(error.what()),
              "cannot write JSON file '" + name + "': No space left on device");
  }
  EXPECT_EQ(readWholeFile(small / "results.json"), "{}\n");
  EXPECT_EQ(namesIn(small), (std::vector<std::string>{"results.json"}));
}

// A whole output is claimed like every other: it may not overwrite an input or
// an earlier output of the run.
TEST_F(OutputFailure, WholeOutputNamingAnInputOrAnEarlierOutputIsRefused) {
  writeWholeFile(folder / "data.txt", "");
  std::ostringstream console, errors;
  StreamPrinter consolePrinter(console);
  RunFiles run(consolePrinter, errors);
  InFolder inFolder(folder);
  run.claims.addInput("data.txt", "data file");
  run.claims.claim("first.csv", "CSV file");
  writeWholeOutput(run, "first.csv", "CSV file", "a,b\n");
  for (const auto& [name, earlier] : {std::pair{"./data.txt",
                                                "the data file 'data.txt' and would "
                                                "be overwritten"},
                                      std::pair{"sub/../first.csv",
                                                "the CSV file 'first.csv', "
                                                "another output of this run"}}) {
    fs::create_directories("sub");
    try {
      run.claims.claim(name, "JSON file");
      ADD_FAILURE() << "no OutputError for " << name;
    } catch (const OutputError& error) {
      EXPECT_EQ(std::string(error.what()), std::string("cannot use JSON file '") + name +
                                               "': it is the same file as " + earlier);
    }
  }
  EXPECT_TRUE(run.pending.putInPlace(true).empty());
  EXPECT_EQ(readWholeFile("data.txt"), "");
  EXPECT_EQ(readWholeFile("first.csv"), "a,b\n");
}

// The listing cannot be written and the run stopped on a fatal error: the
// reason goes to standard error, not a pointer to the listing.
TEST_F(OutputFailure, FatalStopWithAnUnwritableListingGivesTheReason) {
  writeWholeFile(folder / "setup.txt", "TITLE\n 2 1  1\n");  // groups of two persons
  writeWholeFile(folder / "data.txt", "");
  writeWholeFile(folder / "io.txt", instructionLines({"setup.txt", "data.txt", "/dev/full"}));
  const ConsoleRun run = runWithArguments({"-q", "io.txt"}, folder);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.errors,
            "kolvan: processing discontinued: GROUP SIZE MUST BE AT LEAST FOUR\n"
            "kolvan: cannot write output file '/dev/full': No space left on device\n");
}

// A fatal stop in the second problem: the first problem's result file is in
// place, the second problem's is not written (its earlier file stays), and the
// listing documents the stop.
TEST_F(OutputFailure, FatalStopDropsOnlyTheResultFileOfTheStoppedProblem) {
  const OutputProblem first{.groups = 2, .resultFile = ResultFile::IndividualDifferences};
  const OutputProblem second{.groups = 2, .resultFile = ResultFile::ConstructResults};
  writeWholeFile(folder / "setup.txt", outputProblemSetup(first) + outputProblemSetup(second));
  // The second problem's data end inside its second group.
  const std::string secondData = outputProblemData(second);
  writeWholeFile(folder / "data.txt",
                 outputProblemData(first) + secondData.substr(0, secondData.size() / 2 + 1));
  writeWholeFile(folder / "constructs.out", "earlier construct results\n");
  writeWholeFile(folder / "io.txt", instructionLines({"setup.txt", "data.txt", "listing.txt",
                                                      "differences.out", "constructs.out"}));
  const ConsoleRun run = runWithArguments({"-q", "io.txt"}, folder);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "kolvan: processing discontinued, see listing.txt\n");
  EXPECT_EQ(readWholeFile(folder / "constructs.out"), "earlier construct results\n");
  const std::vector<std::string> expectedEnd{"",
                                             "      PREMATURE END OF DATA IN GROUP   2",
                                             "          PROCESSING DISCONTINUED",
                                             kFatalLines[0],
                                             kFatalLines[1],
                                             kFatalLines[2]};
  EXPECT_EQ(lastLines(readWholeFile(folder / "listing.txt"), 6), expectedEnd);

  // The first problem alone writes the same individual differences file.
  const fs::path alone = freshFolder();
  writeWholeFile(alone / "setup.txt", outputProblemSetup(first));
  writeWholeFile(alone / "data.txt", outputProblemData(first));
  writeWholeFile(alone / "io.txt",
                 instructionLines({"setup.txt", "data.txt", "listing.txt", "differences.out"}));
  ASSERT_EQ(runWithArguments({"-q", "io.txt"}, alone).status, 0);
  EXPECT_FALSE(readWholeFile(alone / "differences.out").empty());
  EXPECT_EQ(readWholeFile(folder / "differences.out"), readWholeFile(alone / "differences.out"));
  EXPECT_EQ(namesIn(folder),
            (std::vector<std::string>{"constructs.out", "data.txt", "differences.out", "io.txt",
                                      "listing.txt", "setup.txt", "small"}));
  fs::remove_all(alone);
}

}  // namespace
}  // namespace kolvan::testing
