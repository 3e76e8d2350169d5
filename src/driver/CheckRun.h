#pragma once
// kolvan --check: reads the I/O instructions file, the setup and the data as a
// run reads them and writes no file. Standard output shows how every problem
// card, name, construct and format card was understood, where each value of a
// record comes from, the first variable of the first group as read, and
// warnings about what looks like a slip; a fault that would stop a run is
// reported with the run's message. Returns the exit status the run would end
// with: 0 (warnings alone included), 1 when it would stop on its input, 2 when
// a named file could not be opened or created.
#include "driver/RunDriver.h"

namespace kolvan {

int checkCards(const ConsoleStreams& console, const CardRunSettings& settings);

}  // namespace kolvan
