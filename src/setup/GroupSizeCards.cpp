/*
 * Reads the sizes of unequal groups in one read, then lists, checks and sums them. It relies on a
 * group count that has already been checked.
 */
#include "setup/GroupSizeCards.h"

#include <vector>

#include "setup/CardReading.h"
#include "setup/GroupSizeRules.h"

namespace kolvan {

namespace {
// 27 sizes per line; the layout reverts for further lines.
const ReadLayout kGroupSizeCard("(26(I2,1X),I2)");
const Layout kPremature("(/,6X,'PREMATURE END OF DATA, EXPECTING GROUP SIZE CARD')");
const Layout kHeading("(/,/,6X,'GROUP #     SIZE')");
const Layout kGroupLine("(8X,I2,8X,I2)");
}  // namespace

void readGroupSizes(Run& run, RunOptions& o, SetupTables& tables) {
  if (o.groupSize >= 1) return;
  o.equalSizes = 0;
  // Starting below zero takes the dropped subjects off: sizes 5, 6 and 4 with 2 dropped give -2 +
  // 15 = 13.
  int total = -o.droppedTotal;
  std::vector<ReadItem> items;
  for (int g = 1; g <= o.groupCount; ++g) items.push_back(ReadItem::of(tables.groupSizes(g)));
  readSetupCard(run, kGroupSizeCard, items, kPremature);
  run.listing.print(kHeading);
  for (int g = 1; g <= o.groupCount; ++g) {
    const int size = tables.groupSizes(g);
    total += size;
    // Printed before the check, so a failing size stands above its message.
    run.listing.print(kGroupLine, {g, size});
    if (JKK(run, size, o.noReciprocity, o.jackknife) != 0) FINI(run);
  }
  o.subjectTotal = total;
  o.subjectTotalReal = static_cast<float>(total);
}

}  // namespace kolvan
