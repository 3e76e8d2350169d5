#pragma once
// The setup cards of one problem after its title: the problem card with its
// echo and checks, group sizes, names, constructs and reversed variables.
#include "setup/Run.h"
#include "setup/RunOptions.h"

namespace kolvan {

void readProblemSetup(Run& run, RunOptions& options, SetupTables& tables);

}  // namespace kolvan
