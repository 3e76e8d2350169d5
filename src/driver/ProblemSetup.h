#pragma once
// The setup cards of one problem after its title: the problem card with its
// echo and checks, group sizes, names, constructs and reversed variables.
#include <string>

#include "driver/RunFiles.h"
#include "model/ProblemOptions.h"
#include "model/SetupTables.h"

namespace kolvan {

struct ProblemSetup {
  ProblemOptions options;
  SetupTables tables;
};

// Reads, echoes and checks the setup of the problem with the given title.
ProblemSetup readProblemSetup(RunFiles& run, const std::string& title);

// The same, filling `setup` card by card, so that what was read before a
// fatal error stays there to be looked at.
void readProblemSetupInto(RunFiles& run, const std::string& title, ProblemSetup& setup);

}  // namespace kolvan
