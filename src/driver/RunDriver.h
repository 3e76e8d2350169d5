#pragma once
// A run on cards: the I/O instructions file (named on the command line or
// asked for on the console), every problem of the setup file and the final
// data check; the one place where the errors of a run become messages and
// exit statuses.
#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "driver/CommandLine.h"

namespace kolvan {

// The console of a run: what is typed in, what is shown, and standard error.
struct ConsoleStreams {
  std::istream& in;
  std::ostream& out;
  std::ostream& errors;
};

// What a card run takes from the command line.
struct CardRunSettings {
  std::optional<std::string> ioInstructionsFile;  // empty: ask on the console
  CommonOptions common;
};

// Returns the exit status.
int runCards(const ConsoleStreams& console, const CardRunSettings& settings);

// The classic session: the console question, then the run. Returns the exit status.
int runConsoleSession(std::istream& console, std::ostream& consoleOut, std::ostream& errors);

}  // namespace kolvan
