#pragma once
// A run on cards: the I/O instructions file (named on the command line or
// asked for on the console), every problem of the setup file and the final
// data check; the one place where the errors of a run become messages and
// exit statuses, and where the outputs of a run are put in place.
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "driver/CommandLine.h"
#include "driver/RunFiles.h"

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

// Everything of a run once its inputs are known, for card and table runs alike:
// openFiles() opens the inputs and the listing, then every problem of the setup
// is analysed. Each problem's result files are put in place when the problem
// ends; the listing is put in place last, also after a fatal stop (it documents
// the stop), while the result files of a problem that did not end are dropped
// (an earlier file of the name stays as it was). Errors become listing lines,
// messages on run.errors and the exit status, which is returned.
int runToCompletion(RunFiles& run, const CommonOptions& common,
                    const std::function<void()>& openFiles);

}  // namespace kolvan
