#pragma once
// The one in-process run of KOLVAN for the tests: the console answer typed in,
// optionally from a working folder, and what the run wrote.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "driver/ProgramEntry.h"
#include "driver/RunDriver.h"

namespace kolvan::testing {

// A problem card built from its nineteen fields, each right-justified in its
// fixed columns.
struct Card {
  int groupSize = 0, dyadicCount = 1, groupCount = 1, jackknife = 0, inputPattern = 0,
      outputOption = 0, personalitySignal = 0, personalityCount = 0, selfMeasures = 0,
      technical = 0, formatMode = 0, extraFormatCards = 0, constructCount = 0,
      actorPartnerOption = 0, interactionOption = 0, noReciprocity = 0, reverseOption = 0,
      dropOption = 0, droppedTotal = 0;

  std::string text() const {
    const int values[] = {groupSize,      dyadicCount,        groupCount,        jackknife,
                          inputPattern,   outputOption,       personalitySignal, personalityCount,
                          selfMeasures,   technical,          formatMode,        extraFormatCards,
                          constructCount, actorPartnerOption, interactionOption, noReciprocity,
                          reverseOption,  dropOption,         droppedTotal};
    const int widths[] = {2, 2, 3, 1, 1, 1, 1, 2, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 3};
    std::string card;
    for (int i = 0; i < 19; ++i) {
      char field[8];
      std::snprintf(field, sizeof field, "%*d", widths[i], values[i]);
      card += field;
    }
    return card + "\n";
  }
};

struct RunResult {
  int status = 0;
  std::string console;
  std::string errors;
  std::string listing;
  std::vector<std::string> listingLines;
  std::string constructResults;
  std::string individualDifferences;
  std::filesystem::path folder;
};

inline std::string readWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void writeWholeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

inline std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// The fresh folders made since the last cleanup (see TestFolders.cpp: removed
// when the test that made them passes, kept and named when it fails).
struct MadeFolders {
  std::mutex guard;
  std::vector<std::filesystem::path> duringTest;
  std::vector<std::filesystem::path> outsideTests;  // a suite's, removed when the suite ends
  bool testRunning = false;
};

inline MadeFolders& madeFolders() {
  static MadeFolders folders;
  return folders;
}

inline std::filesystem::path freshFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kolvan-test-XXXXXX").string();
  const char* made = ::mkdtemp(pattern.data());
  if (made == nullptr) return std::filesystem::path();
  MadeFolders& folders = madeFolders();
  const std::lock_guard<std::mutex> lock(folders.guard);
  (folders.testRunning ? folders.duringTest : folders.outsideTests).emplace_back(made);
  return std::filesystem::path(made);
}

// A fresh folder holding a copy of the study files of another: io.txt,
// setup.txt and data.txt (nothing a run left there).
inline std::filesystem::path copyOfStudy(const std::filesystem::path& study) {
  const std::filesystem::path folder = freshFolder();
  if (folder.empty()) return folder;
  for (const char* input : {"io.txt", "setup.txt", "data.txt"})
    std::filesystem::copy_file(study / input, folder / input);
  return folder;
}

// Sets the current directory for the lifetime of the object.
class InFolder {
 public:
  explicit InFolder(const std::filesystem::path& folder)
      : previous_(std::filesystem::current_path()) {
    if (!folder.empty()) std::filesystem::current_path(folder);
  }
  ~InFolder() { std::filesystem::current_path(previous_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

struct ConsoleRun {
  int status = 0;
  std::string console;
  std::string errors;
};

// Runs the program with `answer` typed at its console, from `folder` as the
// working directory (the current one when empty).
inline ConsoleRun runFromConsole(const std::string& answer,
                                 const std::filesystem::path& folder = {}) {
  InFolder inFolder(folder);
  std::istringstream console(answer);
  std::ostringstream consoleOut;
  std::ostringstream errors;
  ConsoleRun run;
  run.status = runConsoleSession(console, consoleOut, errors);
  run.console = consoleOut.str();
  run.errors = errors.str();
  return run;
}

// Runs the program as the shell would with these arguments after its name,
// from `folder` (the current one when empty), with `answer` typed at the console.
inline ConsoleRun runWithArguments(const std::vector<std::string>& arguments,
                                   const std::filesystem::path& folder = {},
                                   const std::string& answer = "") {
  InFolder inFolder(folder);
  std::istringstream console(answer);
  std::ostringstream consoleOut;
  std::ostringstream errors;
  ConsoleRun run;
  run.status = runProgram(arguments, {console, consoleOut, errors});
  run.console = consoleOut.str();
  run.errors = errors.str();
  return run;
}

// extraNames: further lines of the I/O instructions file (construct results,
// individual differences), written as files in the same folder.
inline RunResult runProblem(const std::string& setup, const std::string& data,
                            const std::vector<std::string>& extraNames = {}) {
  RunResult result;
  result.folder = freshFolder();
  const auto& dir = result.folder;
  writeWholeFile(dir / "setup.txt", setup);
  writeWholeFile(dir / "data.txt", data);
  std::string io = (dir / "setup.txt").string() + "\n" + (dir / "data.txt").string() + "\n" +
                   (dir / "listing.txt").string() + "\n";
  for (const auto& name : extraNames) io += (dir / name).string() + "\n";
  writeWholeFile(dir / "io.txt", io);
  const ConsoleRun run = runFromConsole((dir / "io.txt").string() + "\n");
  result.status = run.status;
  result.console = run.console;
  result.errors = run.errors;
  result.listing = readWholeFile(dir / "listing.txt");
  result.listingLines = splitLines(result.listing);
  if (extraNames.size() > 0) result.constructResults = readWholeFile(dir / extraNames[0]);
  if (extraNames.size() > 1) result.individualDifferences = readWholeFile(dir / extraNames[1]);
  return result;
}

// The listing lines after the banner and title of the first problem.
inline std::vector<std::string> afterTitle(const RunResult& result) {
  const auto& lines = result.listingLines;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i)
    if (lines[i].rfind("            OF ROUND ROBIN DESIGNS", 0) == 0)
      return std::vector<std::string>(
          lines.begin() + static_cast<long>(std::min(i + 4, lines.size())), lines.end());
  return {};
}

}  // namespace kolvan::testing
