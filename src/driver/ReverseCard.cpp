/*
 * Loads the reversal flags and their limit from one card into the setup tables, then lists the
 * outcome.
 */
#include "driver/ReverseCard.h"

#include <vector>

#include "input/SetupCards.h"

namespace kolvan {

namespace {
// Columns 1-5 the limit sum, then one column per dyadic variable.
const ReadLayout kReverseCard("(F5.0,74I1)");
const Layout kPremature("(/,6X,'PREMATURE END OF DATA,',' EXPECTING REVERSE VARIABLE CARD')");
const Layout kNoneReversed("(/,/,5X,'NO VARIABLES REVERSED')");
const Layout kLimit("(/,5X,'UPPER PLUS LOWER LIMIT IS ',F5.0)");
const Layout kReversedHeading("(/,5X,'VARIABLES REVERSED ')");
const Layout kReversedName("(10X,A10)");
}  // namespace

void readReverseCard(TextInput& setup, Printer& listing, const ProblemOptions& o, SetupTables& t) {
  // Cleared before the early return, so no stale flag survives when no card is read.
  t.reverseFlags.fill(0);
  if (!o.reverseCard) return;
  // Item order follows the layout: with dyadicCount 3, the limit comes from columns 1-5 and the
  // flags from columns 6, 7 and 8.
  std::vector<ReadItem> items{ReadItem::of(t.reverseLimit)};
  for (int v = 1; v <= o.dyadicCount; ++v) items.push_back(ReadItem::of(t.reverseFlags(v)));
  readRequiredCard(setup, kReverseCard, items, kPremature);

  int flagSum = 0;
  for (int v = 1; v <= o.dyadicCount; ++v) flagSum += t.reverseFlags(v);
  // A one-column flag cannot be negative, so a zero sum means every flag is zero.
  if (flagSum == 0) {
    listing.print(kNoneReversed);
    return;
  }
  if (t.reverseLimit != 0.0f) listing.print(kLimit, {t.reverseLimit});
  listing.print(kReversedHeading);
  // A flag other than 1 counts in the sum but reverses nothing.
  for (int v = 1; v <= o.dyadicCount; ++v)
    if (t.reverseFlags(v) == 1) listing.print(kReversedName, {t.dyadicNames(v)});
}

}  // namespace kolvan
