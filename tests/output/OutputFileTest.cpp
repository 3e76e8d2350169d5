// An output is whole or not there: the earlier file stays until commit(), every
// failure is reported with the system's reason, and a shell redirection's habits
// (modes, symbolic links, devices) are kept.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <thread>

#include "../ScratchFolder.h"
#include "output/OutputError.h"
#include "output/OutputFile.h"

namespace kolvan {
namespace {

using testing::Names;
using testing::namesIn;

class OutputFileTest : public testing::ScratchFolder {};

// The OutputError a call throws; fails the test when it throws none.
OutputError errorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const OutputError& error) {
    // Returned by value, so the caller can examine the error after the handler has ended.
    return error;
  }
  ADD_FAILURE() << "no OutputError";
  // ADD_FAILURE does not leave the function, so some error must be returned; its empty texts let
  // the caller's own checks go on.
  return OutputError(OutputFailure::Write, "", "", "");
}

TEST_F(OutputFileTest, CommitPutsShortLinesAndLargeWritesInPlaceWhole) {
  // Enough short lines to fill the buffer many times, then writes larger than it.
  std::string expected;
  OutputFile output(at("listing.txt"), "output file");
  // The lines take 7 to 11 bytes each with their line end, 538,890 bytes in all.
  for (int line = 0; line < 50000; ++line) {
    const std::string text = "line " + std::to_string(line);
    output.writeLine(text);
    expected += text + "\n";
  }
  const std::string large(200000, 'x');
  output.write(large);
  // write() adds no line end and writeLine() adds one, so the two large pieces form a single line
  // of 400,000 characters. The order also shows that short lines still in the buffer go out before
  // a large write.
  output.writeLine(large);
  expected += large + large + "\n";
  EXPECT_FALSE(output.failed());
  output.commit();
  EXPECT_FALSE(output.isOpen());
  EXPECT_EQ(readFile(at("listing.txt")), expected);
  // The temporary file must be gone under its own name once the output is in place.
  EXPECT_EQ(namesIn(folder), (Names{"listing.txt"}));
}

TEST_F(OutputFileTest, EarlierFileUntouchedUntilCommit) {
  writeFile(at("listing.txt"), "earlier listing\n");
  OutputFile output(at("listing.txt"), "output file");
  output.write(std::string(100000, 'n'));  // more than the buffer: on disk already
  EXPECT_EQ(readFile(at("listing.txt")), "earlier listing\n");
  // Listed while the output is still open. The checks below expect the temporary file first, as
  // '.' sorts before 'l'.
  const Names during = namesIn(folder);
  ASSERT_EQ(during.size(), 2u);
  EXPECT_TRUE(during[0].starts_with(".listing.txt.") && during[0].ends_with(".tmp")) << during[0];
  output.commit();
  EXPECT_EQ(readFile(at("listing.txt")), std::string(100000, 'n'));
  EXPECT_EQ(namesIn(folder), (Names{"listing.txt"}));
}

struct Ending {
  const char* name;
  // The output comes in an optional so that an ending can destroy it early with reset(). The other
  // target is used by the one ending that assigns a second output.
  std::function<void(std::optional<OutputFile>&, const std::string& otherTarget)> end;
};

class OutputEndingWithoutCommit : public testing::ScratchFolder,
                                  public ::testing::WithParamInterface<Ending> {};

TEST_P(OutputEndingWithoutCommit, LeavesTheEarlierFileAndNoTemporary) {
  writeFile(at("result.txt"), "earlier results\n");
  std::optional<OutputFile> output(std::in_place, at("result.txt"), "construct results file");
  // More than the buffer holds, so the temporary file already has content on disk when the ending
  // comes.
  output->write(std::string(100000, 'n'));
  GetParam().end(output, at("other.txt"));
  EXPECT_EQ(readFile(at("result.txt")), "earlier results\n");
  const Names names = namesIn(folder);
  // other.txt exists only after the ending that commits a second output; in either list a leftover
  // temporary file would show as an extra name.
  EXPECT_TRUE(names == Names{"result.txt"} || names == (Names{"other.txt", "result.txt"}));
}

// For MovedAwayAndDestroyed the cleanup has to travel with the move: the local object removes the
// temporary file at the end of the lambda, and the moved-from object left in the optional is still
// destroyed later.
INSTANTIATE_TEST_SUITE_P(
    Endings, OutputEndingWithoutCommit,
    ::testing::Values(Ending{"Abandon", [](auto& output, auto&) { output->abandon(); }},
                      Ending{"Destructor", [](auto& output, auto&) { output.reset(); }},
                      Ending{"MovedAwayAndDestroyed",
                             [](auto& output, auto&) { OutputFile moved = std::move(*output); }},
                      Ending{"AnotherAssignedOverIt",
                             [](auto& output, const std::string& other) {
                               *output = OutputFile(other, "construct results file");
                               // The object now stands for the other target, so this line and the
                               // commit must not reach result.txt. The assignment itself has to
                               // drop the first output's temporary file.
                               output->writeLine("other");
                               output->commit();
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

struct ModeCase {
  const char* name;
  bool earlierExists;
  mode_t earlierMode;
  mode_t umask;
  // For a new file with umask 027, 0666 loses the bits 0026 and leaves 0640.
  mode_t expected;  // by hand: the earlier mode, or 0666 without the umask's bits
};

class OutputFileMode : public testing::ScratchFolder,
                       public ::testing::WithParamInterface<ModeCase> {};

TEST_P(OutputFileMode, KeepsTheEarlierBitsOrFollowsTheUmask) {
  const ModeCase& c = GetParam();
  if (c.earlierExists) {
    writeFile(at("out.txt"), "earlier\n");
    // chmod sets the exact bits whatever the process's umask is, which creating the file would
    // not.
    ASSERT_EQ(::chmod(at("out.txt").c_str(), c.earlierMode), 0);
  }
  // Set before the output is opened, since the umask acts when a file is created. It holds for the
  // whole process, so the saved value is put back after the commit.
  const mode_t saved = ::umask(c.umask);
  OutputFile output(at("out.txt"), "output file");
  output.writeLine("new");
  output.commit();
  ::umask(saved);
  struct stat status {};
  ASSERT_EQ(::stat(at("out.txt").c_str(), &status), 0);
  // The mask keeps the permission, set-id and sticky bits and drops the file type, which st_mode
  // also carries.
  EXPECT_EQ(status.st_mode & 07777, c.expected);
}

// Earlier0604 runs under umask 077, which would reduce the mode to 0600; only bits taken over from
// the earlier file give 0604.
INSTANTIATE_TEST_SUITE_P(Modes, OutputFileMode,
                         ::testing::Values(ModeCase{"Earlier0640", true, 0640, 022, 0640},
                                           ModeCase{"Earlier0604", true, 0604, 077, 0604},
                                           ModeCase{"NewUmask022", false, 0, 022, 0644},
                                           ModeCase{"NewUmask027", false, 0, 027, 0640}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OutputFileTest, SymbolicLinksAreFollowedAndStayLinks) {
  // The folder must be there before the loop, because the dangling link leads to a file that is to
  // be created in it.
  std::filesystem::create_directory(folder / "sub");
  writeFile(at("sub/real.txt"), "earlier\n");
  std::filesystem::create_symlink("sub/real.txt", folder / "out.txt");
  std::filesystem::create_symlink("out.txt", folder / "chain.txt");     // a link to a link
  std::filesystem::create_symlink("sub/made.txt", folder / "new.txt");  // dangling
  // The order decides the contents below: out.txt and chain.txt both lead to sub/real.txt, so the
  // text written through chain.txt, the later one, remains.
  for (const char* name : {"out.txt", "chain.txt", "new.txt"}) {
    OutputFile output(at(name), "output file");
    output.writeLine(name);
    output.commit();
  }
  EXPECT_EQ(readFile(at("sub/real.txt")), "chain.txt\n");
  EXPECT_EQ(readFile(at("sub/made.txt")), "new.txt\n");
  // read_symlink gives the stored target without following it, and fails if a regular file has
  // taken the link's place.
  EXPECT_EQ(std::filesystem::read_symlink(folder / "out.txt"), "sub/real.txt");
  EXPECT_EQ(std::filesystem::read_symlink(folder / "chain.txt"), "out.txt");
  EXPECT_EQ(namesIn(folder), (Names{"chain.txt", "new.txt", "out.txt", "sub"}));
  // The folder of the real files is checked too, since a temporary file could be left there as
  // well as beside the links.
  EXPECT_EQ(namesIn(folder / "sub"), (Names{"made.txt", "real.txt"}));
}

TEST_F(OutputFileTest, DevicesAreWrittenInPlaceAndEveryWriteIsChecked) {
  OutputFile discarded("/dev/null", "individual differences file");
  EXPECT_TRUE(discarded.isWrittenInPlace());
  discarded.writeLine("gone");
  discarded.commit();
  struct stat status {};
  ASSERT_EQ(::stat("/dev/null", &status), 0);
  // Renaming a temporary file over the name would have turned the device into a regular file.
  EXPECT_TRUE(S_ISCHR(status.st_mode));

  // On Linux every write to /dev/full fails for lack of space, so the error appears as soon as the
  // buffer is sent there, and not before.
  OutputFile full("/dev/full", "construct results file");
  full.writeLine("a short line stays in the buffer until commit");
  EXPECT_FALSE(full.failed());
  const OutputError error = errorOf([&] { full.commit(); });
  EXPECT_EQ(error.failure(), OutputFailure::Write);
  EXPECT_STREQ(error.what(),
               "cannot write construct results file '/dev/full': No space left on device");
  // A commit that throws still closes the output.
  EXPECT_FALSE(full.isOpen());

  OutputFile large("/dev/full", "output file");
  // This is more than the buffer holds, so the device is reached during the call. The call itself
  // does not throw; the failure is only noted, for failed() to tell.
  large.write(std::string(100000, 'x'));
  EXPECT_TRUE(large.failed());  // a caller may stop before commit
}

// Each output needs a temporary file of its own, or the two texts would mix. The order of the
// commits decides, not the order of opening: the first output commits last, and its text stays.
TEST_F(OutputFileTest, TwoOutputsOfOneTargetLeaveTheLastCommitted) {
  OutputFile first(at("listing.txt"), "output file");
  OutputFile second(at("listing.txt"), "output file");
  first.writeLine("first run");
  second.writeLine("second run");
  second.commit();
  first.commit();
  EXPECT_EQ(readFile(at("listing.txt")), "first run\n");
  EXPECT_EQ(namesIn(folder), (Names{"listing.txt"}));
}

TEST_F(OutputFileTest, OutputsOfSeveralThreadsAreRegisteredAndCommitted) {
  constexpr int kThreads = 4;
  constexpr int kOutputsEach = 40;
  std::vector<std::thread> threads;
  // The thread number is captured by value because the loop changes its variable while the threads
  // run.
  for (int thread = 0; thread < kThreads; ++thread)
    threads.emplace_back([this, thread] {
      for (int output = 0; output < kOutputsEach; ++output) {
        const std::string name = std::to_string(thread) + "-" + std::to_string(output);
        OutputFile file(at(name), "output file");
        file.writeLine(name);
        file.commit();
      }
    });
  // All threads must have ended before the folder is listed and the thread objects are destroyed.
  for (auto& thread : threads) thread.join();
  const Names names = namesIn(folder);
  // The names run from "0-0" to "3-39" without a duplicate, so 4 times 40 gives 160 files, and a
  // leftover temporary file would raise the count.
  EXPECT_EQ(names.size(), std::size_t{kThreads * kOutputsEach});
  for (const auto& name : names) EXPECT_EQ(readFile(at(name)), name + "\n");
}

struct OpenFailure {
  const char* name;
  std::string target;  // inside the scratch folder, which holds file.txt, dir/ and loop
  std::string reason;
};

class OutputFileOpenFailure : public testing::ScratchFolder,
                              public ::testing::WithParamInterface<OpenFailure> {};

TEST_P(OutputFileOpenFailure, NamesTheFileAndTheReason) {
  writeFile(at("file.txt"), "earlier\n");
  std::filesystem::create_directory(folder / "dir");
  // The link points to itself, so following it never reaches a file.
  std::filesystem::create_symlink("loop", folder / "loop");
  // Taken after the set-up and compared at the end, so that a failed opening is shown to leave
  // nothing behind.
  const Names before = namesIn(folder);
  // A blank target is passed on as it is, because joining it to the folder would no longer give a
  // blank name.
  const std::string name = GetParam().target.empty() ? "" : at(GetParam().target);
  const OutputError error =
      errorOf([&] { OutputFile output(name, "individual differences file"); });
  EXPECT_EQ(error.failure(), OutputFailure::Create);
  EXPECT_EQ(error.what(),
            "cannot create individual differences file '" + name + "': " + GetParam().reason);
  EXPECT_EQ(namesIn(folder), before);
  // The cases that name dir itself could leave a temporary file inside it, which the list of the
  // outer folder would not show.
  EXPECT_EQ(namesIn(folder / "dir"), Names{});
}

// Apart from the blank name, the reasons are the system's own error texts. "dir/.." is the scratch
// folder itself, so it counts as a directory although its last part looks like a name.
INSTANTIATE_TEST_SUITE_P(
    Names, OutputFileOpenFailure,
    ::testing::Values(OpenFailure{"Blank", "", "the file name is blank"},
                      OpenFailure{"Directory", "dir", "Is a directory"},
                      OpenFailure{"FolderName", "dir/", "Is a directory"},
                      OpenFailure{"DotDot", "dir/..", "Is a directory"},
                      OpenFailure{"MissingFolder", "missing/out.txt", "No such file or directory"},
                      OpenFailure{"BelowAFile", "file.txt/out.txt", "Not a directory"},
                      OpenFailure{"LinkLoop", "loop", "Too many levels of symbolic links"}),
    [](const auto& info) { return std::string(info.param.name); });

// Replacing a file by a rename needs write permission on the folder only, so the refusal has to
// come from a check of the file itself, made when the output is opened.
TEST_F(OutputFileTest, ReadOnlyTargetIsRefusedAsByTheShell) {
  // Permission bits do not stop root, so the refusal could not be seen.
  if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
  writeFile(at("kept.txt"), "earlier\n");
  ASSERT_EQ(::chmod(at("kept.txt").c_str(), 0444), 0);
  const OutputError error = errorOf([&] { OutputFile output(at("kept.txt"), "output file"); });
  EXPECT_EQ(error.reason(), "Permission denied");
  EXPECT_EQ(readFile(at("kept.txt")), "earlier\n");
}

// A file system of 16 KiB that a large output overfills.
class OutputFileOnFullFileSystem : public testing::ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    // The new file system covers the scratch folder, so files written there count against its 16
    // KiB. The quotes keep a path with spaces in one piece, and the error text of mount is dropped
    // because its status decides.
    const std::string command =
        "mount -t tmpfs -o size=16k tmpfs '" + folder.string() + "' 2>/dev/null";
    mounted = std::system(command.c_str()) == 0;
  }
  void TearDown() override {
    // Unmounted before the base class's TearDown, since a folder cannot be removed while a file
    // system is mounted on it.
    if (mounted) {
      EXPECT_EQ(std::system(("umount '" + folder.string() + "'").c_str()), 0);
    }
    ScratchFolder::TearDown();
  }
  // Stays false unless the mount succeeded, so that TearDown does not unmount something this test
  // never mounted.
  bool mounted = false;
};

TEST_F(OutputFileOnFullFileSystem, FailsWithTheReasonAndKeepsTheEarlierFile) {
  if (!mounted) GTEST_SKIP() << "mounting a tmpfs was refused (needs root)";
  writeFile(at("listing.txt"), "earlier listing\n");
  OutputFile output(at("listing.txt"), "output file");
  // 4000 lines of 25 bytes make 100,000 bytes, far beyond the 16,384 available. The space runs out
  // during the loop, but writeLine does not throw.
  for (int line = 0; line < 4000; ++line) output.writeLine("a line of a long listing");
  // The failure of an earlier write must be kept until here, with its reason, and must stop the
  // replacement of the earlier file.
  const OutputError error = errorOf([&] { output.commit(); });
  EXPECT_EQ(error.reason(), "No space left on device");
  EXPECT_EQ(readFile(at("listing.txt")), "earlier listing\n");
  // The output object still exists at this point, so the failed commit itself has removed the
  // temporary file, not the destructor.
  EXPECT_EQ(namesIn(folder), (Names{"listing.txt"}));
}

}  // namespace
}  // namespace kolvan
