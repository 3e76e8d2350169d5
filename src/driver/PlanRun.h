#pragma once
// `kolvan plan ...` and `kolvan plan merge ...`: the simulation or the merge of
// its shards, the table on standard output and the files asked for.
#include <string>
#include <vector>

#include "driver/RunDriver.h"

namespace kolvan {

// The arguments after `plan`. `errorsIsTerminal`: standard error is a
// terminal, so that a progress bar may show there. Returns the exit status:
// 0 done, 1 a population that cannot be drawn from or shards that do not make
// one run, 2 a usage error or a file that cannot be read or written.
int runPlan(const std::vector<std::string>& arguments, const ConsoleStreams& console,
            bool errorsIsTerminal);

}  // namespace kolvan
