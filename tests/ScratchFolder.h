/*
 * Gives each test its own directory under the system's temporary one, set up and torn down by
 * GoogleTest around the test body. Tests turn a bare name into a full path with at and pass that
 * path to writeFile and readFile, which don't add the folder themselves.
 */
#pragma once
// A fresh folder for a test's files, removed with everything in it afterwards.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kolvan::testing {

// The names in a folder, sorted (hidden temporary files included).
inline std::vector<std::string> namesIn(const std::filesystem::path& where) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(where))
    names.push_back(entry.path().filename().string());
  // Directory iteration has no specified order, so sorting lets tests compare against a fixed
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

class ScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kolvan-output.XXXXXX").string();
    // mkdtemp replaces the six X's in place, so pattern holds the real name only after this call
    // succeeds.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::filesystem::remove_all(folder, ignored);
  }

  std::string at(const std::string& name) const { return (folder / name).string(); }

  static void writeFile(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are flushed before a
    // following read.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::filesystem::path folder;
};

using Names = std::vector<std::string>;

}  // namespace kolvan::testing
