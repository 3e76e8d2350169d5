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

class ExamplesTest : public ::testing::TestWithParam<ExampleCase> {};

TEST_P(ExamplesTest, ListingAndResultFilesAsExpected) {
  const ExampleCase& example = GetParam();
  const fs::path source = fs::path(KOLVAN_EXAMPLES) / example.name;
  const fs::path expected = fs::path(KOLVAN_TEST_DATA) / "examples" / example.name;
  const fs::path folder = freshFolder();
  ASSERT_FALSE(folder.empty());
  for (const char* input : {"io.txt", "setup.txt", "data.txt"})
    fs::copy_file(source / input, folder / input);

  const ConsoleRun run = runFromConsole("io.txt\n", folder);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, "");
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
    ::testing::Values(ExampleCase{"single-variable", {"listing.txt"}},
                      ExampleCase{"self-and-personality",
                                  {"listing.txt", "individual-differences.out"}},
                      ExampleCase{"constructs", {"listing.txt", "construct-results.out"}},
                      ExampleCase{"unequal-groups", {"listing.txt"}}),
    [](const ::testing::TestParamInfo<ExampleCase>& info) {
      std::string name = info.param.name;
      for (char& c : name)
        if (c == '-') c = '_';
      return name;
    });

}  // namespace
}  // namespace kolvan::testing
