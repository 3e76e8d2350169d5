#pragma once
// The names of the dyadic and the personality variables.
#include "setup/Run.h"
#include "setup/RunOptions.h"

namespace kolvan {

// Reads and echoes the dyadic variable names, then, when there is a
// personality signal, the personality variable names.
void readNamesCards(Run& run, const RunOptions& options, SetupTables& tables);

}  // namespace kolvan
