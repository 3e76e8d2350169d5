#pragma once
// The reverse variable card: which dyadic variables are scored the other way
// round, and the sum of the scale's limits that reverses them.
#include "input/TextInput.h"
#include "layout/Printer.h"
#include "model/ProblemOptions.h"
#include "model/SetupTables.h"

namespace kolvan {

// When the card asks for it reads and echoes the reverse variable card;
// otherwise clears the flags and reads nothing.
void readReverseCard(TextInput& setup, Printer& listing, const ProblemOptions& options,
                     SetupTables& tables);

}  // namespace kolvan
