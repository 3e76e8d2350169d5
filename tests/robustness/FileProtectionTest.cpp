// The user's files: an input file is never created, truncated or written,
// whatever way the run ends; an output file that would overwrite an input
// file, or that cannot be created, ends the run with exit status 2.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "../RunHarness.h"

namespace kolvan {
namespace {

namespace fs = std::filesystem;
using testing::readWholeFile;
using testing::writeWholeFile;

// A complete small problem: title, a card with group size 4 and one variable, its name and the
// format that reads one rating per line.
const std::string kProblem = "TITLE\n 4 1  1\n  LIKING\n(F2.0)\n";
// Twelve lines, one for each of the 4 x 3 ratings of a single group. One line more is left over,
// and fewer end the data too early.
const std::string kData = " 3\n 5\n 4\n 2\n 6\n 1\n 4\n 4\n 2\n 5\n 2\n 3\n";

// The exit status and the error text of one run.
struct Outcome {
  int status;
  std::string errors;
};

// Runs with the given lines of the I/O instructions file, written to io.txt in dir.
Outcome runIn(const fs::path& dir, const std::vector<std::string>& names) {
  // Each name takes one line, and its place in the list decides which file it stands for. The path
  // of io.txt is then given to the program as its console input.
  std::string io;
  for (const auto& name : names) io += name + "\n";
  writeWholeFile(dir / "io.txt", io);
  const testing::ConsoleRun run = testing::runFromConsole((dir / "io.txt").string() + "\n");
  return {run.status, run.errors};
}

// A way for a run to end, with its expected exit status. The name becomes part of the test's name,
// so it must be unique and made of letters and digits.
struct RunKind {
  const char* name;
  std::string setup;
  std::string data;
  int status;
};

class InputsUnchanged : public ::testing::TestWithParam<RunKind> {};

// The three files are compared as whole texts after the run, so an added line end would show as
// well as a truncated file.
TEST_P(InputsUnchanged, AfterTheRun) {
  const RunKind& c = GetParam();
  const auto result = testing::runProblem(c.setup, c.data);
  EXPECT_EQ(result.status, c.status) << result.errors;
  const auto& dir = result.folder;
  EXPECT_EQ(readWholeFile(dir / "setup.txt"), c.setup);
  EXPECT_EQ(readWholeFile(dir / "data.txt"), c.data);
  // runProblem writes this file with the setup, data and listing paths in that order.
  EXPECT_EQ(readWholeFile(dir / "io.txt"), (dir / "setup.txt").string() + "\n" +
                                               (dir / "data.txt").string() + "\n" +
                                               (dir / "listing.txt").string() + "\n");
}

// Ends both in the normal way and at different stages of reading. Data left over are no error
// (status 0), while two of twelve ratings are too few (status 1).
INSTANTIATE_TEST_SUITE_P(
    Robustness, InputsUnchanged,
    ::testing::Values(RunKind{"normal", kProblem, kData, 0},
                      RunKind{"dataRemain", kProblem, kData + " 1\n", 0},
                      RunKind{"fatalStop", "TITLE\n 2 1  1\n", kData, 1},  // group size 2
                      RunKind{"prematureEnd", kProblem, " 3\n 5\n", 1},
                      RunKind{"readingError", kProblem, " 3\n X\n", 1},
                      RunKind{"badFormat", "TITLE\n 4 1  1\n  LIKING\n(F2.0\n", kData, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Which line of the I/O instructions file names an input file.
struct Refusal {
  const char* name;
  std::string setup;
  int line;        // 3: the listing; 4 and 5: the files named by the problem
  const char* as;  // an input file, a hard link to one (dataLink) or a symbolic link (setupSymlink)
};

class OutputNamingAnInput : public ::testing::TestWithParam<Refusal> {};

// The inputs are compared as a whole after the refused run: a check made only after opening the
// output would already have emptied them.
TEST_P(OutputNamingAnInput, IsRefusedBeforeAnythingIsTruncated) {
  const Refusal& c = GetParam();
  const fs::path dir = testing::freshFolder();
  writeWholeFile(dir / "setup.txt", c.setup);
  writeWholeFile(dir / "data.txt", kData);
  // Two further names for the inputs. They differ from the names of the files they lead to, so
  // comparing paths as text would not find the match.
  fs::create_hard_link(dir / "data.txt", dir / "dataLink");
  fs::create_symlink(dir / "setup.txt", dir / "setupSymlink");
  // All five lines are always filled; a problem that asks for no further files leaves the last
  // ones unused.
  std::vector<std::string> names = {(dir / "setup.txt").string(), (dir / "data.txt").string(),
                                    (dir / "listing.txt").string(), (dir / "results.txt").string(),
                                    (dir / "differences.txt").string()};
  // The extra "." makes the path differ in its text from the one given for the input, though it
  // leads to the same file.
  names[static_cast<std::size_t>(c.line - 1)] = (dir / "." / c.as).string();
  // The same text that runIn writes, kept here because io.txt is itself the refused output in one
  // case.
  const std::string io = [&] {
    std::string text;
    for (const auto& n : names) text += n + "\n";
    return text;
  }();
  const Outcome outcome = runIn(dir, names);
  EXPECT_EQ(outcome.status, 2);
  EXPECT_NE(outcome.errors.find("same file as the"), std::string::npos) << outcome.errors;
  EXPECT_EQ(readWholeFile(dir / "setup.txt"), c.setup);
  EXPECT_EQ(readWholeFile(dir / "data.txt"), kData);
  EXPECT_EQ(readWholeFile(dir / "io.txt"), io);
  if (c.line > 3) {
    EXPECT_NE(readWholeFile(dir / "listing.txt").find("CANNOT OPEN FILE"), std::string::npos);
  }
}

// outputOption 4 names a construct results file; actor-partner option 5 an individual differences
// file.
const std::string kResults =
    "TITLE\n" + testing::Card{.groupSize = 4, .outputOption = 4}.text() + "  LIKING\n(F2.0)\n";
const std::string kDifferences = "TITLE\n" +
                                 testing::Card{.groupSize = 4, .actorPartnerOption = 5}.text() +
                                 "  LIKING\n(F2.0)\n";

// Three cases use a link, to show that the file itself is compared and not its name. In the last
// one the listing must still hold its message, which also shows that it was not overwritten.
INSTANTIATE_TEST_SUITE_P(
    Robustness, OutputNamingAnInput,
    ::testing::Values(Refusal{"listingIsSetup", kProblem, 3, "setup.txt"},
                      Refusal{"listingIsData", kProblem, 3, "data.txt"},
                      Refusal{"listingIsInstructions", kProblem, 3, "io.txt"},
                      Refusal{"listingIsHardLinkToData", kProblem, 3, "dataLink"},
                      Refusal{"listingIsSymlinkToSetup", kProblem, 3, "setupSymlink"},
                      Refusal{"constructResultsIsData", kResults, 4, "data.txt"},
                      Refusal{"differencesIsSetup", kDifferences, 4, "setupSymlink"},
                      // another output of the same run would overwrite the listing
                      Refusal{"constructResultsIsListing", kResults, 4, "listing.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

// Leaves out one input at a time. Opening a missing file for both reading and writing could create
// it, which would hide the user's typing error.
TEST(MissingInputFile, IsNotCreated) {
  for (const int missing : {0, 1, 2}) {  // I/O instructions, setup, data
    const fs::path dir = testing::freshFolder();
    std::vector<std::string> names = {(dir / "setup.txt").string(), (dir / "data.txt").string(),
                                      (dir / "listing.txt").string()};
    if (missing != 1) writeWholeFile(dir / "setup.txt", kProblem);
    if (missing != 2) writeWholeFile(dir / "data.txt", kData);
    // For the instructions file only the path is given and nothing is written; in the other cases
    // io.txt exists and names the missing file.
    const int status = missing == 0
                           ? testing::runFromConsole((dir / "absent.txt").string() + "\n").status
                           : runIn(dir, names).status;
    EXPECT_EQ(status, 2) << missing;
    EXPECT_FALSE(fs::exists(dir / (missing == 0   ? "absent.txt"
                                   : missing == 1 ? "setup.txt"
                                                  : "data.txt")));
    // The run must stop before it creates any output, so the listing is not there either.
    EXPECT_FALSE(fs::exists(dir / "listing.txt"));
  }
}

// An output file whose folder is missing, or whose parent is a regular file.
struct BadPlace {
  // The name serves as the test's name, line counts from 1 as in Refusal, and path is relative to
  // the test's folder.
  const char* name;
  std::string setup;
  int line;
  const char* path;
};

class OutputCannotBeCreated : public ::testing::TestWithParam<BadPlace> {};

// The inputs are all good here and only the output's place is wrong. The message must give the
// path, so that the user can tell which line to correct.
TEST_P(OutputCannotBeCreated, EndsWithStatusTwo) {
  const BadPlace& c = GetParam();
  const fs::path dir = testing::freshFolder();
  writeWholeFile(dir / "setup.txt", c.setup);
  writeWholeFile(dir / "data.txt", kData);
  std::vector<std::string> names = {(dir / "setup.txt").string(), (dir / "data.txt").string(),
                                    (dir / "listing.txt").string(), (dir / "results.txt").string()};
  names[static_cast<std::size_t>(c.line - 1)] = (dir / c.path).string();
  const Outcome outcome = runIn(dir, names);
  EXPECT_EQ(outcome.status, 2);
  EXPECT_NE(outcome.errors.find("kolvan: cannot create"), std::string::npos) << outcome.errors;
  EXPECT_NE(outcome.errors.find(c.path), std::string::npos) << outcome.errors;
  EXPECT_EQ(readWholeFile(dir / "setup.txt"), c.setup);
  if (c.line > 3) {
    EXPECT_NE(readWholeFile(dir / "listing.txt").find("CANNOT OPEN FILE"), std::string::npos);
  }
}

// In the second case data.txt would have to be a folder, which no creation of missing folders
// could solve.
INSTANTIATE_TEST_SUITE_P(
    Robustness, OutputCannotBeCreated,
    ::testing::Values(BadPlace{"listingInMissingFolder", kProblem, 3, "missing/listing.txt"},
                      BadPlace{"listingUnderARegularFile", kProblem, 3, "data.txt/listing.txt"},
                      BadPlace{"resultsInMissingFolder", kResults, 4, "missing/results.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OutputCannotBeCreated, ReadOnlyFolder) {
  if (::geteuid() == 0) GTEST_SKIP() << "running as root: a read-only folder is still writable";
  const fs::path dir = testing::freshFolder();
  writeWholeFile(dir / "setup.txt", kProblem);
  writeWholeFile(dir / "data.txt", kData);
  fs::create_directory(dir / "locked");
  // The folder can still be entered and listed but takes no new files, so only the creation of the
  // listing fails.
  fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  const Outcome outcome = runIn(dir, {(dir / "setup.txt").string(), (dir / "data.txt").string(),
                                      (dir / "locked/listing.txt").string()});
  EXPECT_EQ(outcome.status, 2);
  EXPECT_NE(outcome.errors.find("cannot create output file"), std::string::npos) << outcome.errors;
  // Gives the rights back so that the folder can be removed later. The checks above are EXPECT and
  // not ASSERT, so this line is reached even when they fail.
  fs::permissions(dir / "locked", fs::perms::owner_all);
}

}  // namespace
}  // namespace kolvan
