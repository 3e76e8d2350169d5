#include "driver/NamesCards.h"

#include <algorithm>
#include <string>
#include <vector>

#include "input/SetupCards.h"

namespace kolvan {

namespace {
const Layout kPrematureDyadic(
    "(/,6X,'PREMATURE END OF DATA,',' EXPECTING DYADIC VARIABLE NAMES CARD')");
const Layout kPrematurePersonality(
    "(/,6X,'PREMATURE END OF DATA,',' EXPECTING PERSONALITY VARIABLE NAMES CARD')");
// Five names on the label line, five on each further line.
const Layout kDyadicEcho("(/,6X,'DYADIC VARIABLE NAMES:',5(2X,A10),3(/,28X,5(2X,A10)))");
const Layout kPersonalityEcho("(/,6X,'PERSONALITY VARIABLE NAMES:',5(2X,A10),3(/,33X,5(2X,A10)))");

// Reads count labels into names (at most its 20 slots) and echoes them.
// A names card: its premature-end message and its echo.
struct NamesCard {
  const Layout& premature;
  const Layout& echo;
};

void readAndEcho(TextInput& setup, Printer& listing, const NamesCard& card, int count,
                 Labels& names) {
  const Layout& premature = card.premature;
  const Layout& echo = card.echo;
  const std::vector<std::string> labels = readLabelCard(setup, count, premature);
  const int kept = std::min(static_cast<int>(labels.size()), kMaxVariables);
  std::vector<Value> values;
  for (int i = 1; i <= kept; ++i) {
    names(i) = labels[static_cast<std::size_t>(i - 1)];
    values.emplace_back(names(i));
  }
  listing.print(echo, values);
}
}  // namespace

void readNamesCards(TextInput& setup, Printer& listing, const ProblemOptions& o,
                    SetupTables& tables) {
  readAndEcho(setup, listing, {kPrematureDyadic, kDyadicEcho}, o.dyadicCount, tables.dyadicNames);
  if (o.hasPersonality())
    readAndEcho(setup, listing, {kPrematurePersonality, kPersonalityEcho}, o.personalityCount,
                tables.personalityNames);
}

}  // namespace kolvan
