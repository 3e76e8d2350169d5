// An interrupted run removes its temporary files, leaves the earlier files byte
// for byte, and ends by the signal, which a shell reports as 128 + signal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../ScratchFolder.h"
#include "output/InterruptCleanup.h"
#include "output/OutputFile.h"

namespace kolvan {
namespace {

using testing::Names;
using testing::namesIn;

struct Interruption {
  const char* name;
  int signalNumber;
  bool raisedByTheRun;  // else sent by another process
  int ignoredBefore;    // a signal ignored before the handlers were installed, or 0
  int shellStatus;      // 128 + the signal that ends the run
};

class InterruptedRun : public testing::ScratchFolder,
                       public ::testing::WithParamInterface<Interruption> {};

// The status as a shell reports it.
int shellStatusOf(int waitStatus) {
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
}

// The child: two outputs half written (on disk beyond the buffer), then it waits
// for the parent's go and raises the signal or waits for it.
[[noreturn]] void runUntilInterrupted(const Interruption& c, const std::string& listing,
                                      const std::string& results, int readyPipe, int goPipe) {
  ::alarm(20);  // never outlive a parent that failed an assertion
  try {
    if (c.ignoredBefore != 0) ::signal(c.ignoredBefore, SIG_IGN);
    installInterruptCleanup();
    OutputFile first(listing, "output file");
    OutputFile second(results, "construct results file");
    for (int line = 0; line < 20000; ++line) {
      first.writeLine("a line of the new listing");
      second.writeLine("a line of the new results");
    }
    char byte = 'r';
    if (::write(readyPipe, &byte, 1) != 1) ::_exit(90);
    if (::read(goPipe, &byte, 1) != 1) ::_exit(91);
    if (c.raisedByTheRun) ::raise(c.signalNumber);
    for (;;) ::pause();
  } catch (...) {
    ::_exit(92);
  }
}

TEST_P(InterruptedRun, RemovesTemporaryFilesAndKeepsEarlierFiles) {
  const Interruption& c = GetParam();
  const std::string earlierListing = "earlier listing\n";
  const std::string earlierResults = "earlier results\n";
  writeFile(at("listing.txt"), earlierListing);
  writeFile(at("results.txt"), earlierResults);
  int ready[2];
  int go[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(go), 0);

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) runUntilInterrupted(c, at("listing.txt"), at("results.txt"), ready[1], go[0]);

  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  EXPECT_EQ(namesIn(folder).size(), 4u) << "both temporary files exist before the signal";
  if (c.ignoredBefore != 0) {
    ASSERT_EQ(::kill(child, c.ignoredBefore), 0);
  }
  ASSERT_EQ(::write(go[1], &byte, 1), 1);
  if (!c.raisedByTheRun) {
    ASSERT_EQ(::kill(child, c.signalNumber), 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  for (const int descriptor : {ready[0], ready[1], go[0], go[1]}) ::close(descriptor);

  EXPECT_EQ(shellStatusOf(status), c.shellStatus);
  EXPECT_EQ(namesIn(folder), (Names{"listing.txt", "results.txt"}));
  EXPECT_EQ(readFile(at("listing.txt")), earlierListing);
  EXPECT_EQ(readFile(at("results.txt")), earlierResults);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, InterruptedRun,
    ::testing::Values(Interruption{"InterruptRaised", SIGINT, true, 0, 130},
                      Interruption{"InterruptSent", SIGINT, false, 0, 130},
                      Interruption{"TerminateSent", SIGTERM, false, 0, 143},
                      Interruption{"HangUpSent", SIGHUP, false, 0, 129},
                      // nohup: the hang-up stays ignored, the later SIGTERM still cleans up
                      Interruption{"HangUpIgnoredThenTerminate", SIGTERM, false, SIGHUP, 143}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolvan
