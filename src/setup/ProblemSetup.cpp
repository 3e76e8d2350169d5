/*
 * Runs the setup steps of one problem in the order of the cards, since each read takes the next
 * card. The checks come before the later reads, which use the adjusted options.
 */
#include "setup/ProblemSetup.h"

#include "setup/ConstructCards.h"
#include "setup/GroupSizeCards.h"
#include "setup/NamesCards.h"
#include "setup/ProblemCard.h"
#include "setup/ProblemCardChecks.h"
#include "setup/ReverseCard.h"

namespace kolvan {

namespace {
const Layout kTitle("(/,7X,A80,/)");
}  // namespace

void readProblemSetup(Run& run, RunOptions& options, SetupTables& tables) {
  readProblemCard(run, options);
  // The title must already be in tables.
  run.listing.print(kTitle, {tables.title});
  echoProblemCard(run, options);
  checkProblemCard(run, options, tables);
  readGroupSizes(run, options, tables);
  readNamesCards(run, options, tables);
  readConstructCards(run, options, tables);
  readReverseCard(run, options, tables);
}

}  // namespace kolvan
