// The program as a process of its own: a large run interrupted by a signal
// leaves the earlier listing byte for byte and no temporary file, and ends as
// the shell expects (130, 143, 129); two runs writing one listing at once each
// leave a whole listing, the last to finish winning.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "../RunHarness.h"
#include "../ScratchFolder.h"
#include "ChildProgram.h"
#include "ProblemGenerator.h"

namespace kolvan::testing {
namespace {

namespace fs = std::filesystem;

// Looks only at the direct entries of the folder, for names such as ".x.tmp" that both start with
// a dot and end in ".tmp"; one match is enough.
bool holdsATemporaryFile(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".") && name.ends_with(".tmp")) return true;
  }
  return false;
}

// The largest problem (200 groups of 45 persons, 20 variables, the jackknife),
// made once for the interrupted runs.
class InterruptedLargeRun : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  // Runs once before the first signal's test. The three tests share the problem's setup and data
  // files, so none of them may change that folder; each writes its io.txt and listing in a fresh
  // folder of its own.
  static void SetUpTestSuite() {
    problemFolder = new fs::path(freshFolder());
    bench::writeProblem({.groups = 200, .persons = 45, .variables = 20, .jackknife = 1},
                        *problemFolder);
  }
  static void TearDownTestSuite() {
    fs::remove_all(*problemFolder);
    delete problemFolder;
  }
  // Valid only between SetUpTestSuite, which allocates it, and TearDownTestSuite, which removes
  // the folder on disk before deleting the path.
  static fs::path* problemFolder;
};

fs::path* InterruptedLargeRun::problemFolder = nullptr;

TEST_P(InterruptedLargeRun, LeavesTheEarlierListingAndNoTemporaryFile) {
  const auto [signalNumber, expectedStatus] = GetParam();
  const fs::path folder = freshFolder();
  const std::string earlier = "the listing of an earlier run\n";
  writeWholeFile(folder / "listing.txt", earlier);
  // The setup and data come from the shared folder, while the listing is a bare name, so that the
  // output lands beside the earlier listing it would replace.
  writeWholeFile(folder / "io.txt", (*problemFolder / "setup.txt").string() + "\n" +
                                        (*problemFolder / "data.txt").string() + "\nlisting.txt\n");

  const pid_t child = startProgram(folder, {"-q", "io.txt"});
  ASSERT_GT(child, 0);
  // The temporary listing exists from the start of the analysis, which takes seconds.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Ends at the first temporary file or at the deadline. A signal sent without this wait could
  // arrive before any output was begun, and the earlier listing would then survive without proving
  // anything.
  while (!holdsATemporaryFile(folder) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Kept in a variable and checked only after the child has been signalled and waited for: an
  // ASSERT here would return from the test and leave the child running.
  const bool started = holdsATemporaryFile(folder);
  ASSERT_EQ(::kill(child, signalNumber), 0);
  // The shell's convention is 128 plus the signal number: SIGINT is 2 and gives 130, SIGTERM 15
  // gives 143, SIGHUP 1 gives 129.
  EXPECT_EQ(shellStatus(child), expectedStatus);
  EXPECT_TRUE(started) << "no temporary listing appeared";
  EXPECT_EQ(readWholeFile(folder / "listing.txt"), earlier);
  // Comparing the full list of names also catches leftovers that the ".tmp" pattern would miss.
  EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"io.txt", "listing.txt"}));
  fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedLargeRun,
                         ::testing::Values(std::pair{SIGINT, 130}, std::pair{SIGTERM, 143},
                                           std::pair{SIGHUP, 129}),
                         [](const auto& info) {
                           // SIGHUP takes the default branch. A further signal needs a case of its
                           // own, since GoogleTest requires the names within a suite to be unique.
                           switch (info.param.first) {
                             case SIGINT: return std::string("Interrupt");
                             case SIGTERM: return std::string("Terminate");
                             default: return std::string("HangUp");
                           }
                         });

TEST(ConcurrentRuns, EachLeavesAWholeListing) {
  const fs::path shared = freshFolder();
  std::string expected[2];
  fs::path folders[2];
  for (int run = 0; run < 2; ++run) {
    // Each problem is first run alone to record its listing, then its io.txt is rewritten to name
    // the shared listing. The later comparison therefore needs listings whose bytes do not depend
    // on where they are written.
    folders[run] = freshFolder();
    bench::writeProblem({.groups = 200,
                         .persons = 30,
                         .variables = 8,
                         .outputOption = 1,
                         .seed = static_cast<unsigned>(run + 1)},
                        folders[run]);
    ASSERT_EQ(shellStatus(startProgram(folders[run], {"-q", "io.txt"})), 0);
    expected[run] = readWholeFile(folders[run] / "listing.txt");
    writeWholeFile(folders[run] / "io.txt",
                   "setup.txt\ndata.txt\n" + (shared / "listing.txt").string() + "\n");
  }
  // With equal listings, a mixture of the two runs could pass as a whole one; the seeds 1 and 2
  // keep them apart.
  ASSERT_NE(expected[0], expected[1]);

  // Both children are started before either is waited for, so that their runs can overlap.
  const pid_t first = startProgram(folders[0], {"-q", "io.txt"});
  const pid_t second = startProgram(folders[1], {"-q", "io.txt"});
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  EXPECT_EQ(shellStatus(first), 0);
  EXPECT_EQ(shellStatus(second), 0);
  const std::string listing = readWholeFile(shared / "listing.txt");
  // Either listing is accepted because the order in which the runs finish is not fixed.
  EXPECT_TRUE(listing == expected[0] || listing == expected[1])
      << "the listing is neither run's whole listing (" << listing.size() << " bytes)";
  EXPECT_EQ(namesIn(shared), (std::vector<std::string>{"listing.txt"}));
  for (const fs::path& folder : {shared, folders[0], folders[1]}) fs::remove_all(folder);
}

}  // namespace
}  // namespace kolvan::testing
