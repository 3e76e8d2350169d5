#pragma once
// The reverse variable card: which dyadic variables are scored the other way
// round, and the sum of the scale's limits that reverses them.
#include "setup/Run.h"
#include "setup/RunOptions.h"

namespace kolvan {

// With reverseOption 1 reads and echoes the card; otherwise clears the flags
// and reads nothing.
void readReverseCard(Run& run, const RunOptions& options, SetupTables& tables);

}  // namespace kolvan
