#pragma once
// The group size card(s) of groups that differ in size.
#include "setup/Run.h"
#include "setup/RunOptions.h"

namespace kolvan {

// When the groups differ in size (groupSize < 1): reads one size per group,
// lists every group with its size, checks each against the group-size rules
// (stopping at the first that fails) and counts the subjects analysed.
void readGroupSizes(Run& run, RunOptions& options, SetupTables& tables);

}  // namespace kolvan
