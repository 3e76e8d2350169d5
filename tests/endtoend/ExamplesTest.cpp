// The bundled example studies, run exactly as a user runs them: from the
// example's folder, answering the console question with io.txt. Each listing
// and result file is compared byte for byte with the expected file under
// tests/data/examples/<name>/, which was read line by line against the
// listing's layouts before it was committed.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "../RunHarness.h"

namespace kolvan::testing {
namespace {

namespace fs = std::filesystem;

struct ExampleCase {
  const char* name;
  std::vector<std::string> outputs;  // files the run writes, the listing first
};

// How the run is started: the console question answered, or the I/O
// instructions file named on the command line (quietly or not).
enum class Start { Console, CommandLine, QuietCommandLine };

class ExamplesTest : public ::testing::TestWithParam<std::tuple<ExampleCase, Start>> {};

ConsoleRun startRun(Start start, const fs::path& folder) {
  switch (start) {
    case Start::Console: return runFromConsole("io.txt\n", folder);
    case Start::CommandLine: return runWithArguments({"io.txt"}, folder);
    default: return runWithArguments({"-q", "io.txt"}, folder);
  }
}

std::string caseName(const ExampleCase& example, Start start) {
  std::string name = example.name;
  for (char& c : name)
    if (c == '-') c = '_';
  const char* const starts[] = {"Console", "CommandLine", "QuietCommandLine"};
  return name + "_" + starts[static_cast<int>(start)];
}

TEST_P(ExamplesTest, ListingAndResultFilesAsExpected) {
  const auto& [example, start] = GetParam();
  const fs::path expected = fs::path(KOLVAN_TEST_DATA) / "examples" / example.name;
  const fs::path folder = copyOfStudy(fs::path(KOLVAN_EXAMPLES) / example.name);
  ASSERT_FALSE(folder.empty());

  const ConsoleRun run = startRun(start, folder);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, "");
  // The question is asked only without a file; the names are echoed unless quiet.
  EXPECT_EQ(run.console.find("WHAT FILE CONTAINS") != std::string::npos, start == Start::Console);
  if (start == Start::QuietCommandLine)
    EXPECT_EQ(run.console, "");
  else
    EXPECT_NE(run.console.find("OUTPUT FILE: listing.txt"), std::string::npos);
  for (const auto& output : example.outputs) {
    SCOPED_TRACE(output);
    ASSERT_TRUE(fs::exists(folder / output));
    EXPECT_EQ(readWholeFile(folder / output), readWholeFile(expected / output));
  }
  fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Bundled, ExamplesTest,
    ::testing::Combine(
        ::testing::Values(ExampleCase{"single-variable", {"listing.txt"}},
                          ExampleCase{"self-and-personality",
                                      {"listing.txt", "individual-differences.out"}},
                          ExampleCase{"constructs", {"listing.txt", "construct-results.out"}},
                          ExampleCase{"unequal-groups", {"listing.txt"}}),
        ::testing::Values(Start::Console, Start::CommandLine, Start::QuietCommandLine)),
    [](const auto& info) { return caseName(std::get<0>(info.param), std::get<1>(info.param)); });

}  // namespace
}  // namespace kolvan::testing
