#pragma once
// The construct cards: which dyadic variables indicate which construct, their
// indicator numbers, and the construct names.
#include "input/TextInput.h"
#include "layout/Printer.h"
#include "model/ProblemOptions.h"
#include "model/SetupTables.h"

namespace kolvan {

// When constructs are analysed: reads the three construct cards, lists every
// construct with its indicators, builds the construct tables and reports every
// fault of the cards before stopping the run on any of them.
void readConstructCards(TextInput& setup, Printer& listing, const ProblemOptions& options,
                        SetupTables& tables);

}  // namespace kolvan
