#pragma once
// The whole run: the console dialogue, every problem of the setup file and the
// final data check; the one place where errors become messages and exit statuses.
#include <istream>
#include <ostream>

namespace kolvan {

// Returns the exit status.
int runConsoleSession(std::istream& console, std::ostream& consoleOut, std::ostream& errors);

}  // namespace kolvan
