#pragma once
// The checks of the problem card, its defaults and the values derived from it.
#include "setup/Run.h"
#include "setup/RunOptions.h"

namespace kolvan {

// Checks the card in a fixed order, each failure with its message; the first
// fatal one stops the run. Two faults only take a default and go on. Sets the
// derived values of equal-sized groups and the keep flags when nobody is dropped.
void checkProblemCard(Run& run, RunOptions& options, SetupTables& tables);

}  // namespace kolvan
