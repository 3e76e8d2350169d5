// A result-file name that an earlier problem of the run already used, written
// the same way, through `..`, or as a hard link: the run refuses it before
// anything is overwritten, naming both roles, with exit status 2; the earlier
// problem's file stays whole.
#include <gtest/gtest.h>

#include <filesystem>

#include "OutputProblems.h"

namespace kolvan::testing {
namespace {

namespace fs = std::filesystem;

struct Repeat {
  const char* name;
  ResultFile first;        // what the first problem writes, to "x.out"
  std::string secondName;  // the second problem's individual differences file
  bool hardLink;           // "link.out" is a hard link to an x.out that exists before the run
  const char* firstRole;
};

class RepeatedResultFile : public ::testing::TestWithParam<Repeat> {};

TEST_P(RepeatedResultFile, IsRefusedBeforeAnythingIsOverwritten) {
  const Repeat& c = GetParam();
  const OutputProblem first{.groups = 2, .resultFile = c.first};
  const OutputProblem second{
      .groups = 2, .resultFile = ResultFile::IndividualDifferences, .seed = 4};
  const fs::path folder = freshFolder();
  fs::create_directory(folder / "sub");
  if (c.hardLink) {
    writeWholeFile(folder / "x.out", "earlier\n");
    fs::create_hard_link(folder / "x.out", folder / "link.out");
  }
  writeWholeFile(folder / "setup.txt", outputProblemSetup(first) + outputProblemSetup(second));
  writeWholeFile(folder / "data.txt", outputProblemData(first) + outputProblemData(second));
  writeWholeFile(folder / "io.txt",
                 instructionLines({"setup.txt", "data.txt", "listing.txt", "x.out", c.secondName}));
  const ConsoleRun run = runWithArguments({"-q", "io.txt"}, folder);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.errors, "kolvan: cannot use individual differences file '" + c.secondName +
                            "': it is the same file as the " + c.firstRole +
                            " 'x.out', another output of this run\n");
  const std::vector<std::string> listing = splitLines(readWholeFile(folder / "listing.txt"));
  ASSERT_GE(listing.size(), 5u);
  EXPECT_EQ(
      std::vector<std::string>(listing.end() - 5, listing.end()),
      (std::vector<std::string>{"", "      CANNOT OPEN FILE: " + c.secondName, "",
                                "      FATAL ERROR ENCOUNTERED", "      PROCESSING DISCONTINUED"}));
  if (c.hardLink) {
    EXPECT_EQ(readWholeFile(folder / "link.out"), "earlier\n");
  }

  // x.out holds what the first problem alone writes there.
  const fs::path alone = freshFolder();
  writeWholeFile(alone / "setup.txt", outputProblemSetup(first));
  writeWholeFile(alone / "data.txt", outputProblemData(first));
  writeWholeFile(alone / "io.txt",
                 instructionLines({"setup.txt", "data.txt", "listing.txt", "x.out"}));
  ASSERT_EQ(runWithArguments({"-q", "io.txt"}, alone).status, 0);
  EXPECT_FALSE(readWholeFile(alone / "x.out").empty());
  EXPECT_EQ(readWholeFile(folder / "x.out"), readWholeFile(alone / "x.out"));
  fs::remove_all(alone);
  fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(AcrossProblems, RepeatedResultFile,
                         ::testing::Values(Repeat{"SamePath", ResultFile::IndividualDifferences,
                                                  "x.out", false, "individual differences file"},
                                           Repeat{"PathThroughDotDot",
                                                  ResultFile::IndividualDifferences, "sub/../x.out",
                                                  false, "individual differences file"},
                                           Repeat{"HardLink", ResultFile::IndividualDifferences,
                                                  "link.out", true, "individual differences file"},
                                           Repeat{"ConstructResultsThenIndividualDifferences",
                                                  ResultFile::ConstructResults, "./x.out", false,
                                                  "construct results file"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolvan::testing
