#pragma once
// The construct cards: which dyadic variables indicate which construct, their
// indicator numbers, and the construct names.
#include "setup/Run.h"
#include "setup/RunOptions.h"

namespace kolvan {

// When constructs are analysed: reads the three construct cards, lists every
// construct with its indicators, builds the construct tables and reports every
// fault of the cards before stopping the run on any of them.
void readConstructCards(Run& run, const RunOptions& options, SetupTables& tables);

}  // namespace kolvan
