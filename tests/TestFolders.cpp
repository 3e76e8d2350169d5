// The fresh folders of the tests (freshFolder) do not pile up in the temporary
// directory: a test that passes has its folders removed when it ends; a test
// that fails keeps them for a look, and says where they are.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <system_error>

#include "RunHarness.h"

namespace kolvan::testing {
namespace {

void removeAll(std::vector<std::filesystem::path>& folders) {
  for (const std::filesystem::path& folder : folders) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  folders.clear();
}

class FolderCleanup : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    MadeFolders& folders = madeFolders();
    const std::lock_guard<std::mutex> lock(folders.guard);
    folders.testRunning = true;
  }

  void OnTestEnd(const ::testing::TestInfo& test) override {
    MadeFolders& folders = madeFolders();
    const std::lock_guard<std::mutex> lock(folders.guard);
    folders.testRunning = false;
    if (test.result() != nullptr && test.result()->Failed()) {
      for (const std::filesystem::path& folder : folders.duringTest)
        std::cerr << "kept the folder " << folder.string() << " of the failed test "
                  << test.test_suite_name() << "." << test.name() << '\n';
      folders.duringTest.clear();
      return;
    }
    removeAll(folders.duringTest);
  }

  void OnTestSuiteEnd(const ::testing::TestSuite& suite) override {
    MadeFolders& folders = madeFolders();
    const std::lock_guard<std::mutex> lock(folders.guard);
    if (suite.Failed()) {
      for (const std::filesystem::path& folder : folders.outsideTests)
        std::cerr << "kept the folder " << folder.string() << " of the failed suite "
                  << suite.name() << '\n';
      folders.outsideTests.clear();
      return;
    }
    removeAll(folders.outsideTests);
  }
};

// Installed once, when the test program starts.
const bool installed = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FolderCleanup);
  return true;
}();

}  // namespace
}  // namespace kolvan::testing
