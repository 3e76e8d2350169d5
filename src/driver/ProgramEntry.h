#pragma once
// The program as the shell starts it: the command line decoded, then help,
// the version, a usage error, or the run it asks for.
#include <string>
#include <vector>

#include "driver/RunDriver.h"

namespace kolvan {

// The arguments after the program's name. Returns the exit status: 0 help,
// version or a normal end; 1 a run stopped on its input; 2 a usage or file error.
int runProgram(const std::vector<std::string>& arguments, const ConsoleStreams& console);

}  // namespace kolvan
