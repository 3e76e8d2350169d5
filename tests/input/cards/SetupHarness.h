#pragma once
// Runs the setup cards of one problem on their own, without the analysis, and
// returns what they wrote, what they set and which setup lines were left unread.
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "../../RunHarness.h"
#include "driver/RunFiles.h"
#include "input/ProblemSetup.h"
#include "input/cards/CardValues.h"
#include "model/FatalError.h"

namespace kolvan::testing {

using Lines = std::vector<std::string>;

struct SetupOutcome {
  bool stopped = false;               // a fatal error stopped the run
  bool instructionsTooShort = false;  // a file name was wanted and none was left
  Lines lines;                        // listing lines after the title
  Lines titleLines;                   // the title's lines
  std::string console;
  ProblemOptions options;
  SetupTables tables;
  Lines unread;                       // setup lines left for the cards of the groups
  bool constructResultsOpen = false;  // the problem named and opened these files
  bool individualDifferencesOpen = false;
  std::filesystem::path folder;
};

// A run whose setup file holds the given text, whose I/O instructions file
// holds only the extra names (files in a fresh folder), and whose listing is
// written to the folder.
struct SetupRun {
  std::ostringstream consoleText;
  std::ostringstream errorText;
  StreamPrinter consolePrinter{consoleText};
  RunFiles run{consolePrinter, errorText};
  std::filesystem::path folder = freshFolder();

  explicit SetupRun(const std::string& setupText, const Lines& extraNames = {}) {
    writeWholeFile(folder / "setup.txt", setupText);
    std::string io;
    for (const auto& name : extraNames) io += (folder / name).string() + "\n";
    writeWholeFile(folder / "io.txt", io);
    run.setupFile.open((folder / "setup.txt").string());
    run.setupFile.setRole("SETUP FILE");
    run.instructions.open((folder / "io.txt").string());
    run.listing.open((folder / "listing.txt").string(), kListingRole);
  }
  Lines listingLines() {
    run.listing.commit();
    return splitLines(readWholeFile(folder / "listing.txt"));
  }
};

inline SetupOutcome runSetup(const std::string& setupText, const Lines& extraNames = {}) {
  SetupRun setup(setupText, extraNames);
  SetupOutcome outcome;
  ProblemSetup problem;
  try {
    SetupCardValues values(setup.run.setupFile, [&setup] { return readFileName(setup.run); });
    const SetupEcho echo{setup.run.listing,
                         [&setup](const NamedResultFile& file) { openResultFile(setup.run, file); },
                         kCardLimits};
    readProblemSetupInto(values, echo, "TEST" + std::string(76, ' '), problem);
  } catch (const FatalError& error) {
    printFatalError(error, setup.run.listing);
    outcome.stopped = true;
  } catch (const InstructionsTooShort&) {
    outcome.instructionsTooShort = true;
  }
  outcome.constructResultsOpen = setup.run.constructResults.isOpen();
  outcome.individualDifferencesOpen = setup.run.individualDifferences.isOpen();
  outcome.options = problem.options;
  outcome.tables = problem.tables;
  std::string line;
  while (setup.run.setupFile.nextLine(line)) outcome.unread.push_back(line);
  const Lines all = setup.listingLines();
  const std::size_t titleEnd = std::min<std::size_t>(3, all.size());
  outcome.titleLines.assign(all.begin(), all.begin() + static_cast<long>(titleEnd));
  outcome.lines.assign(all.begin() + static_cast<long>(titleEnd), all.end());
  outcome.console = setup.consoleText.str();
  outcome.folder = setup.folder;
  return outcome;
}

// n blanks: expected lines are written as sp(12) + "GROUP SIZE:   5" so the
// leading blanks of each layout can be counted.
inline std::string sp(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// A names card line: the labels in 10-column fields.
inline std::string namesLine(const Lines& names) {
  std::string line;
  for (const auto& name : names) line += name + sp(10 - static_cast<int>(name.size()));
  return std::string(withoutTrailingBlanks(line)) + "\n";
}

inline const Lines kFatalLines{"", sp(6) + "FATAL ERROR ENCOUNTERED",
                               sp(6) + "PROCESSING DISCONTINUED"};

inline Lines joined(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace kolvan::testing
