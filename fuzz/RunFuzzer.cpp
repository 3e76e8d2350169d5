// A whole run from a setup text and a data text, in a temporary folder. The
// input is the setup text, the separator line below, then the data text.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include "driver/RunDriver.h"

namespace {

constexpr std::string_view kSeparator = "\n%%DATA%%\n";

// The run's folder, made once and removed when the fuzzer ends.
class RunFolder {
 public:
  RunFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kolvan-fuzz-XXXXXX").string();
    // mkdtemp fills in the X's within pattern itself, so path_ is taken from it only after the
    // call. No input could run without the folder, hence the abort.
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~RunFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The static is built at the first call and destroyed at normal exit, so the inputs of one process
// share one folder.
const std::filesystem::path& folder() {
  static const RunFolder made;
  return made.path();
}

void write(const std::filesystem::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(bytes), size);
  // Without a separator substr(0, npos) makes the whole input the setup text, and the data text is
  // empty. For "AB", the separator and "CD", split is 2 and the data starts at 2 + 10; the
  // separator's line ends belong to neither text.
  const auto split = input.find(kSeparator);
  const std::string_view setup = input.substr(0, split);
  const std::string_view data = split == std::string_view::npos
                                    ? std::string_view()
                                    : input.substr(split + kSeparator.size());
  const auto& dir = folder();
  write(dir / "setup.txt", setup);
  write(dir / "data.txt", data);
  // io.txt names five files, one per line, setup and data first; the console input is then just
  // the path of io.txt.
  write(dir / "io.txt", (dir / "setup.txt").string() + "\n" + (dir / "data.txt").string() + "\n" +
                            (dir / "listing.txt").string() + "\n" +
                            (dir / "constructs.txt").string() + "\n" +
                            (dir / "differences.txt").string() + "\n");
  std::istringstream console((dir / "io.txt").string() + "\n");
  std::ostringstream consoleOut;
  std::ostringstream errors;
  const int status = kolvan::runConsoleSession(console, consoleOut, errors);
  // A session may end with 0, 1 or 2; another status aborts, which the fuzzer reports as a crash.
  if (status < 0 || status > 2) std::abort();
  return 0;
}
