#pragma once
// Temporary folders and shell commands for the tests that hand the page to outside
// programs (the HTML checker, the browser).
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kolvan::page::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kolvan-page-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  bool made() const { return !path_.empty(); }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline void writeFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct CommandResult {
  int exitStatus = -1;
  std::string output;  // standard output and standard error together
};

// Runs `command` through the shell with its output collected in `outputFile`.
inline CommandResult runCommand(const std::string& command, const std::string& outputFile) {
  const int status = std::system((command + " >" + outputFile + " 2>&1").c_str());
  CommandResult result;
  result.exitStatus = (status != -1 && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
  result.output = readFile(outputFile);
  return result;
}

inline bool isExecutable(const std::string& path) {
  std::error_code ignored;
  const auto permissions = std::filesystem::status(path, ignored).permissions();
  return std::filesystem::is_regular_file(path, ignored) &&
         (permissions & std::filesystem::perms::owner_exec) != std::filesystem::perms::none;
}

}  // namespace kolvan::page::testing
