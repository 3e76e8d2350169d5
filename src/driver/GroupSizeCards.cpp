/*
 * Reads the sizes of unequal groups into the shared tables, then lists, checks and sums them in
 * one pass, so the subject totals are set after the last group has passed.
 */
#include "driver/GroupSizeCards.h"

#include <vector>

#include "input/SetupCards.h"
#include "model/FatalError.h"
#include "model/GroupSizeRules.h"

namespace kolvan {

namespace {
// 27 sizes per line; the layout reverts for further lines.
const ReadLayout kGroupSizeCard("(26(I2,1X),I2)");
const Layout kPremature("(/,6X,'PREMATURE END OF DATA, EXPECTING GROUP SIZE CARD')");
const Layout kHeading("(/,/,6X,'GROUP #     SIZE')");
const Layout kGroupLine("(8X,I2,8X,I2)");
}  // namespace

void readGroupSizes(TextInput& setup, Printer& listing, ProblemOptions& o, SetupTables& tables) {
  if (o.equalSizes()) return;
  // Starting at minus droppedTotal takes it off the sum: sizes 4, 5 and 6 with 2 dropped give 13.
  int total = -o.droppedTotal;
  std::vector<ReadItem> items;
  for (int g = 1; g <= o.groupCount; ++g) items.push_back(ReadItem::of(tables.groupSizes(g)));
  readRequiredCard(setup, kGroupSizeCard, items, kPremature);
  listing.print(kHeading);
  for (int g = 1; g <= o.groupCount; ++g) {
    const int size = tables.groupSizes(g);
    total += size;
    // Printed before the check, so a refused size still appears in the listing.
    listing.print(kGroupLine, {g, size});
    checkGroupSize(size, o.noReciprocity, o.jackknife, o.limits.mostPersons);
  }
  o.subjectTotal = total;
  o.subjectTotalReal = static_cast<float>(total);
}

}  // namespace kolvan
