/*
 * Makes a private folder, writes the table there once, then repeats the whole table run in the
 * timing loop with its console streams held in memory, so that making and removing the folder stay
 * outside the measured time.
 */
#include "TableRunTiming.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "driver/RunDriver.h"

namespace kolvan::bench {

namespace fs = std::filesystem;

fs::path freshBenchFolder(benchmark::State& state) {
  std::string pattern = (fs::temp_directory_path() / "kolvan-bench-XXXXXX").string();
  // mkdtemp replaces the X's in pattern's own buffer and returns a pointer to it, so pattern must
  // outlive made.
  const char* made = ::mkdtemp(pattern.data());
  if (!made) state.SkipWithError("cannot make a folder");
  return made ? fs::path(made) : fs::path();
}

void timeTableRuns(benchmark::State& state, const std::string& tableText, TableOptions options) {
  const fs::path folder = freshBenchFolder(state);
  if (folder.empty()) return;
  std::ofstream(folder / "ratings.csv", std::ios::binary) << tableText;
  options.tableFile = (folder / "ratings.csv").string();
  options.listingFile = (folder / "listing.txt").string();
  CommonOptions common;
  common.quiet = true;
  common.threadCount = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream errors;
    if (runTable({in, out, errors}, options, common) != 0)
      state.SkipWithError(errors.str().c_str());
  }
  fs::remove_all(folder);
}

}  // namespace kolvan::bench
