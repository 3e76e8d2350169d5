/*
 * Takes one problem's setup cards from a single input in a fixed order, filling the caller's
 * record as it goes. The options that checkProblemCard returns are handed to each reader after it,
 * so the checks must come before those readers.
 */
#include "driver/ProblemSetup.h"

#include "driver/ConstructCards.h"
#include "driver/GroupSizeCards.h"
#include "driver/NamesCards.h"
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
  readProblemSetupInto({run, run.listing, ResultFileOpening::Open}, title, setup);
}

void readProblemSetupInto(const ResultFileEcho& echo, const std::string& title,
                          ProblemSetup& setup) {
  TextInput& cards = echo.run.setup;
  Printer& listing = echo.listing;
  setup.tables.title = title;
  // Stored before the echo and the checks, so a card that fails them is still in setup; the
  // reference points into the optional.
  const ProblemCard& card = setup.card.emplace(readProblemCard(cards));
  listing.print(kTitle, {title});
  setup.resultFiles = echoProblemCard(echo, card);
  setup.options = checkProblemCard(listing, card, echo.run.limits);
  readGroupSizes(cards, listing, setup.options, setup.tables);
  readNamesCards(cards, listing, setup.options, setup.tables);
  readConstructCards(cards, listing, setup.options, setup.tables);
  readReverseCard(cards, listing, setup.options, setup.tables);
}

}  // namespace kolvan
