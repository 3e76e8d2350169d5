#pragma once
// The group size card(s) of groups that differ in size.
#include "input/TextInput.h"
#include "layout/Printer.h"
#include "model/ProblemOptions.h"
#include "model/SetupTables.h"

namespace kolvan {

// When the groups differ in size: reads one size per group, lists every group
// with its size, checks each against the group-size rules (stopping at the
// first that fails) and sets the subject totals of the options.
void readGroupSizes(TextInput& setup, Printer& listing, ProblemOptions& options,
                    SetupTables& tables);

}  // namespace kolvan
