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
#include "input/ProblemSource.h"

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
// openFiles() opens the inputs and the listing, the JSON, CSV and page files
// are claimed, then every problem of the source is analysed. Every output waits
// as a finished temporary file until the end, when all are put in place at one
// moment, the listing last: after a normal end everything; after a stop the
// listing (it documents the stop) and the result files of the problems that
// ended, while the result files of a problem that did not end and the JSON,
// CSV, page and saved cards are dropped (an earlier file of the name stays as it
// was). Errors become listing lines, messages on run.errors and the exit
// status, which is returned.
int runToCompletion(RunFiles& run, ProblemSource& source, const CommonOptions& common,
                    const std::function<void()>& openFiles);

}  // namespace kolvan
