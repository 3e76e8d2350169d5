#pragma once
// The problem card: its nineteen fields and their echo in the listing.
#include "driver/RunFiles.h"
#include "model/ProblemOptions.h"

namespace kolvan {

// Reads the problem card; stops the run at the end of the setup file.
ProblemCard readProblemCard(TextInput& setup);

// Echoes the card as punched, before any check. Where the card asks for a
// construct results or an individual differences file, its name is taken from
// the I/O instructions file at that point of the echo and the file is opened.
void echoProblemCard(RunFiles& run, const ProblemCard& card);

}  // namespace kolvan
