// The outputs of the program as a process: an interrupt at any moment of a run,
// also while the outputs are put in place, leaves every output as it was or
// every output new; a write to a pipe without a reader or past the file size
// limit ends the run with status 2 and its temporary files removed; and
// standard descriptors left closed never make a file of the run receive messages.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <regex>
#include <thread>

#include "../RunHarness.h"
#include "ChildProgram.h"
#include "ProblemGenerator.h"

namespace kolvan::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Every file below the folder by its path relative to it, with its bytes; a results page
// without the date of its run (runs on either side of midnight write the same page).
std::map<std::string, std::string> filesBelow(const fs::path& folder) {
  static const std::regex runDate(R"(\d{4}-\d{2}-\d{2})");
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::string bytes = readWholeFile(entry.path());
    if (entry.path().extension() == ".html") bytes = std::regex_replace(bytes, runDate, "DATE");
    files[fs::relative(entry.path(), folder).string()] = std::move(bytes);
  }
  return files;
}

bool isTemporaryName(const std::string& path) {
  const std::string name = fs::path(path).filename().string();
  return name.starts_with(".") && name.ends_with(".tmp");
}

ino_t inodeOf(const fs::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

TEST(InterruptedOutputs, EveryOutputOldOrEveryOutputNew) {
  const fs::path folder = freshFolder();
  bench::writeProblem({.groups = 60, .persons = 25, .variables = 8, .jackknife = 1}, folder);
  const std::vector<std::string> arguments = {"-q",       "--json",   "out.json", "--csv",
                                              "tables",   "--report", "page.html", "io.txt"};
  const std::map<std::string, std::string> inputs = filesBelow(folder);

  // The outputs of a whole run, and how long it takes.
  const auto started = Clock::now();
  ASSERT_EQ(shellStatus(startProgram(folder, arguments)), 0);
  const auto runTime = Clock::now() - started;
  std::map<std::string, std::string> newOutputs = filesBelow(folder);
  for (const auto& [name, bytes] : inputs) newOutputs.erase(name);
  ASSERT_GE(newOutputs.size(), 12u);
  std::map<std::string, std::string> oldOutputs;
  for (const auto& [name, bytes] : newOutputs) oldOutputs[name] = "an earlier " + name + "\n";

  // Signals spread over the run and beyond its end, then one sent as soon as
  // the first output is put in place.
  std::vector<double> moments = {0.02, 0.1, 0.25, 0.4, 0.55, 0.7, 0.8, 0.88, 0.94, 0.98, 1.05};
  moments.push_back(-1);
  int endedBefore = 0, endedAfter = 0;
  for (const double moment : moments) {
    SCOPED_TRACE(moment < 0 ? std::string("at the first rename") : std::to_string(moment));
    for (const auto& [name, bytes] : oldOutputs) writeWholeFile(folder / name, bytes);
    const ino_t firstOutput = inodeOf(folder / "tables" / "problems.csv");
    const pid_t child = startProgram(folder, arguments);
    ASSERT_GT(child, 0);
    if (moment < 0) {
      const auto deadline = Clock::now() + 20 * runTime + std::chrono::seconds(10);
      while (inodeOf(folder / "tables" / "problems.csv") == firstOutput && Clock::now() < deadline)
        std::this_thread::yield();
    } else {
      std::this_thread::sleep_for(
          std::chrono::duration_cast<Clock::duration>(runTime * moment));
    }
    ::kill(child, SIGTERM);
    const int status = shellStatus(child);
    EXPECT_TRUE(status == 143 || status == 0) << status;

    std::map<std::string, std::string> outputs = filesBelow(folder);
    for (const auto& [name, bytes] : inputs) outputs.erase(name);
    const bool allOld = outputs == oldOutputs;
    const bool allNew = outputs == newOutputs;
    EXPECT_TRUE(allOld || allNew) << "a mixture of earlier and new outputs";
    endedBefore += allOld;
    endedAfter += allNew;
    for (const auto& [name, bytes] : outputs) EXPECT_FALSE(isTemporaryName(name)) << name;
  }
  // Some signals land before the outputs are put in place and some after.
  EXPECT_GT(endedBefore, 0);
  EXPECT_GT(endedAfter, 0);
}

struct WriteFailure {
  const char* what;
  bool listingToClosedPipe;  // --listing /dev/stdout, a pipe whose reader has gone
  long fileSizeLimit;
  const char* reason;
};

TEST(WriteFailures, EndWithStatusTwoAndNoTemporaryFile) {
  const WriteFailure cases[] = {
      {"a pipe without a reader", true, -1, "Broken pipe"},
      {"the file size limit", false, 4096, "File too large"},
  };
  for (const WriteFailure& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = copyOfStudy(fs::path(KOLVAN_EXAMPLES) / "single-variable");
    writeWholeFile(folder / "out.json", "an earlier JSON\n");
    const fs::path errors = folder / "errors.txt";
    ChildSetting setting;
    setting.standardErrorFile = errors.string();
    setting.fileSizeLimit = c.fileSizeLimit;
    std::vector<std::string> arguments = {"-q", "--json", "out.json", "io.txt"};
    int pipeEnds[2] = {-1, -1};
    if (c.listingToClosedPipe) {
      ASSERT_EQ(::pipe(pipeEnds), 0);
      ::close(pipeEnds[0]);
      setting.standardOutput = pipeEnds[1];
      writeWholeFile(folder / "io.txt", "setup.txt\ndata.txt\n/dev/stdout\n");
    }
    const int status = shellStatus(startProgram(folder, arguments, setting));
    if (pipeEnds[1] >= 0) ::close(pipeEnds[1]);
    EXPECT_EQ(status, 2);
    const std::string message = readWholeFile(errors);
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    // The listing, which names the failure, is put in place; the JSON file is not.
    EXPECT_EQ(readWholeFile(folder / "out.json"), "an earlier JSON\n");
    for (const auto& [name, bytes] : filesBelow(folder)) EXPECT_FALSE(isTemporaryName(name)) << name;
  }
}

// Standard input and standard error closed: the message of a refused output
// goes nowhere, and never into the listing.
TEST(ClosedDescriptors, MessagesStayOutOfTheListing) {
  const fs::path folder = copyOfStudy(fs::path(KOLVAN_EXAMPLES) / "single-variable");
  ChildSetting setting;
  setting.closed = {0, 2};
  const int status =
      shellStatus(startProgram(folder, {"-q", "--json", "missing/out.json", "io.txt"}, setting));
  EXPECT_EQ(status, 2);
  const std::string listing = readWholeFile(folder / "listing.txt");
  EXPECT_NE(listing.find("CANNOT OPEN FILE: missing/out.json"), std::string::npos);
  EXPECT_EQ(listing.find("kolvan:"), std::string::npos) << listing;
}

}  // namespace
}  // namespace kolvan::testing
