#pragma once
#include <istream>
#include <ostream>

namespace kolvan {

// The whole run: the console dialogue, every problem of the setup file and
// the final data check. Returns the exit status.
int MAIN(std::istream& console, std::ostream& consoleOut, std::ostream& errors);

}  // namespace kolvan
