#pragma once
// The names of the dyadic and the personality variables.
#include "input/TextInput.h"
#include "layout/Printer.h"
#include "model/ProblemOptions.h"
#include "model/SetupTables.h"

namespace kolvan {

// Reads and echoes the dyadic variable names, then, when there is a
// personality signal, the personality variable names.
void readNamesCards(TextInput& setup, Printer& listing, const ProblemOptions& options,
                    SetupTables& tables);

}  // namespace kolvan
