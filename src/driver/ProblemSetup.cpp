#include "driver/ProblemSetup.h"

#include "driver/ConstructCards.h"
#include "driver/GroupSizeCards.h"
#include "driver/NamesCards.h"
#include "driver/ProblemCard.h"
#include "driver/ProblemCardChecks.h"
#include "driver/ReverseCard.h"

namespace kolvan {

namespace {
const Layout kTitle("(/,7X,A80,/)");
}  // namespace

ProblemSetup readProblemSetup(RunFiles& run, const std::string& title) {
  ProblemSetup setup;
  readProblemSetupInto(run, title, setup);
  return setup;
}

void readProblemSetupInto(RunFiles& run, const std::string& title, ProblemSetup& setup) {
  setup.tables.title = title;
  const ProblemCard card = readProblemCard(run.setup);
  run.listing.print(kTitle, {title});
  echoProblemCard(run, card);
  setup.options = checkProblemCard(run.listing, card);
  readGroupSizes(run.setup, run.listing, setup.options, setup.tables);
  readNamesCards(run.setup, run.listing, setup.options, setup.tables);
  readConstructCards(run.setup, run.listing, setup.options, setup.tables);
  readReverseCard(run.setup, run.listing, setup.options, setup.tables);
}

}  // namespace kolvan
