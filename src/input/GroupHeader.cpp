#include "input/GroupHeader.h"

#include <algorithm>
#include <span>

#include "input/SetupCards.h"
#include "model/GroupSizeRules.h"

namespace kolvan {

namespace {
const Layout kGroupLine("(/,21X,'GROUP BEING PROCESSED:',I4)");
const Layout kTitle("(/,/,6X,A80)");
const Layout kInputFormat("(/,12X,'INPUT FORMAT')");
const Layout kPersonalityFormat("(/,12X,'PERSONALITY VARIABLE FORMAT')");
const Layout kPrematureDrop(
    "(/,6X,'PREMATURE END OF DATA IN GROUP,',' EXPECTING DROP SUBJECTS CARD')");
const Layout kDroppedHeading("(/,/,12X,'FOLLOWING SUBJECTS DROPPED FROM ANALYSIS',/)");
const Layout kDroppedPerson("(15X,I4)");
const Layout kNone("(15X,'NONE')");
const ReadLayout kDropCard("(79I1)");

// The card holds a flag for each of the 45 places of a classic group; a
// larger group of a table run continues on the next card after 79 flags.
void readDropCard(TextInput& setup, KeepFlags& keepFlags, int rawSize) {
  const int flags = std::clamp(rawSize, kCardLimits.mostPersons, kMaxPersons);
  std::array<ReadItem, kMaxPersons> items;
  for (int i = 1; i <= flags; ++i)
    items[static_cast<std::size_t>(i - 1)] = ReadItem::of(keepFlags(i));
  readRequiredCard(setup, kDropCard, std::span<const ReadItem>(items.data(), flags), kPrematureDrop);
}

void readFormats(TextInput& setup, Printer& listing, const ProblemOptions& options, int groupNumber,
                 GroupHeaderState& state) {
  if (groupNumber != 1 && !options.newFormatEachGroup) return;
  listing.print(kInputFormat);
  state.dataFormat = readFormatCards(setup, listing, options.extraFormatCards);
  if (options.separatePersonalityFormat) {
    listing.print(kPersonalityFormat);
    state.personalityFormat = readFormatCards(setup, listing, options.extraFormatCards);
  }
}

// The persons of a group's records, dropped ones included.
struct GroupRecordsPlace {
  int groupNumber;
  int rawSize;
};

// Reads the drop card when it is due, lists the dropped persons among the
// first rawSize and returns how many there are.
int readDrops(TextInput& setup, Printer& listing, const ProblemOptions& options,
              GroupRecordsPlace place, KeepFlags& keepFlags) {
  const int groupNumber = place.groupNumber;
  const int rawSize = place.rawSize;
  if (!(options.drops == DropPattern::SameForAll && groupNumber > 1))
    readDropCard(setup, keepFlags, rawSize);
  if (options.listsTables()) listing.print(kDroppedHeading);
  int dropped = 0;
  for (int i = 1; i <= rawSize; ++i) {
    if (keepFlags(i) != 1) {
      ++dropped;
      listing.print(kDroppedPerson, {i});
    }
  }
  if (dropped == 0) listing.print(kNone);
  return dropped;
}

}  // namespace

GroupHeader readGroupHeader(TextInput& setup, Printer& listing, const ProblemOptions& options,
                            const SetupTables& tables, GroupHeaderState& state) {
  const int groupNumber = ++state.groupsRead;
  listing.print(kGroupLine, {groupNumber});
  if (options.printsGroupReports()) listing.print(kTitle, {tables.title});
  readFormats(setup, listing, options, groupNumber, state);

  GroupHeader header;
  header.number = groupNumber;
  const int previous = groupNumber == 1 ? options.commonGroupSize : state.retainedSize;
  if (!options.dropsPersons()) {
    // Without drops the size is the card's, or the group size card's entry.
    header.size = options.equalSizes() ? previous : tables.groupSizes(groupNumber);
    header.sizeChanged = options.equalSizes() ? groupNumber == 1 : header.size != previous;
  } else {
    // With equal sizes every group's records hold the card's size, which is
    // the first group's size before its drops.
    const int rawSize = options.equalSizes() ? (groupNumber > 1 ? state.rawSize : previous)
                                             : tables.groupSizes(groupNumber);
    header.dropped = readDrops(setup, listing, options, {groupNumber, rawSize}, state.keepFlags);
    header.size = rawSize - header.dropped;
    checkGroupSize(header.size, options.noReciprocity, options.jackknife,
                   options.limits.mostPersons);
    header.sizeChanged = true;
  }
  state.retainedSize = header.size;
  state.rawSize = header.size + header.dropped;
  return header;
}

}  // namespace kolvan
