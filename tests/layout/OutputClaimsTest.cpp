// No output of a run overwrites an input of the run or an earlier output of it,
// however the name is spelled.
#include <gtest/gtest.h>
#include <unistd.h>

#include "ScratchFolder.h"
#include "layout/OutputClaims.h"
#include "layout/OutputError.h"
#include "layout/OutputFile.h"

namespace kolvan {
namespace {

// Works inside the scratch folder, which holds id.out, sub/, hard.out (a hard
// link of id.out), link.out (a symbolic link to id.out) and dangling.out (a
// symbolic link to made.out, which does not exist).
class OutputClaimsTest : public testing::ScratchFolder {
 protected:
  // The base class runs first because everything below is made inside its folder.
  void SetUp() override {
    ScratchFolder::SetUp();
    writeFile(at("id.out"), "earlier\n");
    std::filesystem::create_directory(folder / "sub");
    std::filesystem::create_hard_link(folder / "id.out", folder / "hard.out");
    // A symbolic link's relative target is read from the folder that holds the link, so "id.out"
    // here means the scratch folder's id.out.
    std::filesystem::create_symlink("id.out", folder / "link.out");
    std::filesystem::create_symlink("made.out", folder / "dangling.out");
    workingFolder = std::filesystem::current_path();
    // Relative names such as "id.out" now resolve inside the scratch folder. The working folder
    // belongs to the whole process, so the earlier one is saved first for TearDown.
    std::filesystem::current_path(folder);
  }
  void TearDown() override {
    // The process leaves the scratch folder before the base class finishes with it, and the next
    // test starts where this one did.
    std::filesystem::current_path(workingFolder);
    ScratchFolder::TearDown();
  }
  std::filesystem::path workingFolder;
};

struct TwoOutputs {
  const char* name;
  std::string first;
  std::string second;  // "@" stands for the scratch folder's absolute path
  // Whether the second claim must throw; the first claim has to succeed in every case.
  bool refused;
};

class OutputClaimsOfTwoOutputs : public OutputClaimsTest,
                                 public ::testing::WithParamInterface<TwoOutputs> {};

TEST_P(OutputClaimsOfTwoOutputs, RefuseTheSameFileUnderAnyName) {
  const TwoOutputs& c = GetParam();
  std::string second = c.second;
  // The folder is known only at run time, so the table cannot hold it: with a folder /tmp/s,
  // "@/new.out" becomes "/tmp/s/new.out".
  if (second.starts_with('@')) second = folder.string() + second.substr(1);
  OutputClaims claims;
  // This claim stands outside the try block, so a refusal here fails the test instead of passing
  // for the expected one.
  claims.claim(c.first, "construct results file");
  if (!c.refused) {
    EXPECT_NO_THROW(claims.claim(second, "individual differences file"));
    return;
  }
  try {
    claims.claim(second, "individual differences file");
    ADD_FAILURE() << "not refused";
  } catch (const OutputError& error) {
    EXPECT_EQ(error.failure(), OutputFailure::Reuse);
    // Both names must appear as they were given, not as resolved: the HardLink case names
    // 'hard.out' and 'id.out', though they are one file.
    EXPECT_EQ(error.what(), "cannot use individual differences file '" + second +
                                "': it is the same file as the construct results file '" + c.first +
                                "', another output of this run");
  }
}

// Neither way of comparing is enough alone. new.out does not exist, so only its resolved path can
// match, while id.out and hard.out have different paths and match only as the same file on disk.
// The null device may be claimed twice.
INSTANTIATE_TEST_SUITE_P(
    Names, OutputClaimsOfTwoOutputs,
    ::testing::Values(TwoOutputs{"SamePath", "id.out", "id.out", true},
                      TwoOutputs{"SamePathNotYetThere", "new.out", "new.out", true},
                      TwoOutputs{"ThroughParentFolder", "id.out", "sub/../id.out", true},
                      TwoOutputs{"NewThroughParentFolder", "sub/../new.out", "./new.out", true},
                      TwoOutputs{"RelativeAndAbsolute", "new.out", "@/new.out", true},
                      TwoOutputs{"HardLink", "id.out", "hard.out", true},
                      TwoOutputs{"SymbolicLink", "link.out", "id.out", true},
                      TwoOutputs{"DanglingLinkAndItsTarget", "dangling.out", "made.out", true},
                      TwoOutputs{"DistinctFiles", "id.out", "other.out", false},
                      TwoOutputs{"SameNameInAnotherFolder", "id.out", "sub/id.out", false},
                      TwoOutputs{"NullDeviceTwice", "/dev/null", "/dev/null", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OutputClaimsTest, AnInputFileIsNeverAnOutput) {
  writeFile(at("data.txt"), "3 5 4\n");
  OutputClaims claims;
  // Inputs are registered before the claim that has to collide with them. The second one, a device
  // name, must not get in the way of the ordinary output claimed at the end.
  claims.addInput("data.txt", "data file");
  claims.addInput("/dev/stdin", "I/O instructions file");
  try {
    claims.claim("sub/../data.txt", "output file");
    ADD_FAILURE() << "not refused";
  } catch (const OutputError& error) {
    EXPECT_STREQ(error.what(),
                 "cannot use output file 'sub/../data.txt': it is the same file as the data file "
                 "'data.txt' and would be overwritten");
  }
  EXPECT_NO_THROW(claims.claim("listing.txt", "output file"));
  EXPECT_EQ(readFile(at("data.txt")), "3 5 4\n");
}

// The claim is made while id.out and hard.out are still one file. After the commit a fresh
// comparison of the two would find different files, so the refusal depends on what was remembered
// at the time of the claim.
TEST_F(OutputClaimsTest, AHardLinkOfAFileTheRunHasReplacedIsStillRefused) {
  OutputClaims claims;
  claims.claim("id.out", "individual differences file");
  OutputFile output("id.out", "individual differences file");
  output.writeLine("problem 1");
  output.commit();  // id.out is a new file now; hard.out still holds the earlier one
  EXPECT_THROW(claims.claim("hard.out", "individual differences file"), OutputError);
}

}  // namespace
}  // namespace kolvan
