/*
 * Reads setup cards that must be present: a failed read prints the caller's message and ends the
 * run, so a normal return means the card was read.
 */
#include "setup/CardReading.h"

#include <algorithm>

namespace kolvan {

namespace {
const ReadLayout kLabelCard("(8A10)");
}  // namespace

void readSetupCard(Run& run, const ReadLayout& layout, std::span<const ReadItem> items,
                   const Layout& prematureEnd) {
  if (readCard(run, layout, items)) return;
  run.listing.print(prematureEnd);
  FINI(run);
}

std::vector<std::string> readLabelCard(Run& run, int count, const Layout& prematureEnd) {
  std::vector<std::string> labels(static_cast<std::size_t>(std::max(count, 0)),
                                  std::string(10, ' '));
  std::vector<ReadItem> items;
  // The items refer to the strings in labels, so that vector must not grow before the read.
  for (auto& label : labels) items.push_back(ReadItem::of(label, 10));
  readSetupCard(run, kLabelCard, items, prematureEnd);
  return labels;
}

}  // namespace kolvan
