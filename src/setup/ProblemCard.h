#pragma once
// The problem card: its nineteen fields and their echo in the listing.
#include "setup/Run.h"
#include "setup/RunOptions.h"

namespace kolvan {

// Reads the problem card; stops the run at the end of the setup file.
void readProblemCard(Run& run, RunOptions& options);

// Echoes the options as punched, before any check. Where the options ask for a
// construct results or an individual differences file, its name is taken from
// the I/O instructions file at that point of the echo and the file is opened.
void echoProblemCard(Run& run, const RunOptions& options);

}  // namespace kolvan
