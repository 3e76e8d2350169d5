/*
 * Reads setup cards through fixed layouts, each function building on the one before: a read that
 * does not end in Done counts as no card, which the required read turns into a FatalError.
 */
#include "input/cards/SetupCards.h"

#include <algorithm>

#include "model/FatalError.h"

namespace kolvan {

namespace {
const ReadLayout kLabelCard("(8A10)");
}  // namespace

bool readCard(TextInput& setup, const ReadLayout& layout, std::span<const ReadItem> items) {
  return readRecord(setup, layout.format(), items) == ReadResult::Done;
}

void readRequiredCard(TextInput& setup, const ReadLayout& layout, std::span<const ReadItem> items,
                      const Layout& prematureEnd) {
  if (!readCard(setup, layout, items)) throw FatalError(prematureEnd);
}

std::vector<std::string> readLabelCard(TextInput& setup, int count, const Layout& prematureEnd) {
  std::vector<std::string> labels(static_cast<std::size_t>(std::max(count, 0)),
                                  std::string(10, ' '));
  std::vector<ReadItem> items;
  // The items write into the strings of labels, so that vector must have its full size before this
  // loop.
  for (auto& label : labels) items.push_back(ReadItem::of(label, 10));
  readRequiredCard(setup, kLabelCard, items, prematureEnd);
  return labels;
}

}  // namespace kolvan
