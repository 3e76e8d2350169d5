#pragma once
// The setup cards of one problem after its title: the problem card with its
// echo and checks, group sizes, names, constructs and reversed variables.
#include <optional>
#include <string>
#include <vector>

#include "driver/ProblemCard.h"
#include "driver/RunFiles.h"
#include "model/ProblemOptions.h"
#include "model/SetupTables.h"

namespace kolvan {

struct ProblemSetup {
  ProblemOptions options;
  SetupTables tables;
  std::optional<ProblemCard> card;           // as punched, once it has been read
  std::vector<NamedResultFile> resultFiles;  // named by the I/O instructions file for it
};

// Reads, echoes and checks the setup of the problem with the given title.
ProblemSetup readProblemSetup(RunFiles& run, const std::string& title);

// The same, filling `setup` card by card, so that what was read before a
// fatal error stays there to be looked at.
void readProblemSetupInto(RunFiles& run, const std::string& title, ProblemSetup& setup);

// The same, echoed to echo.listing, with the result files opened or only named.
void readProblemSetupInto(const ResultFileEcho& echo, const std::string& title,
                          ProblemSetup& setup);

}  // namespace kolvan
