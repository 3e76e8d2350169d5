#include "input/GroupHeader.h"

#include <algorithm>

#include "model/GroupSizeRules.h"

namespace kolvan {

namespace {
const Layout kGroupLine("(/,21X,'GROUP BEING PROCESSED:',I4)");
const Layout kTitle("(/,/,6X,A80)");
const Layout kInputFormat("(/,12X,'INPUT FORMAT')");
const Layout kPersonalityFormat("(/,12X,'PERSONALITY VARIABLE FORMAT')");
const Layout kFormatCard("(20X,A80)");
const Layout kDroppedHeading("(/,/,12X,'FOLLOWING SUBJECTS DROPPED FROM ANALYSIS',/)");
const Layout kDroppedPerson("(15X,I4)");
const Layout kNone("(15X,'NONE')");

void takeFormats(GroupHeaderValues& values, Printer& listing, const ProblemOptions& options,
                 int groupNumber) {
  if (groupNumber != 1 && !options.newFormatEachGroup) return;
  listing.print(kInputFormat);
  values.dataFormat(listing, groupNumber);
  if (options.separatePersonalityFormat) {
    listing.print(kPersonalityFormat);
    values.personalityFormat(listing, groupNumber);
  }
}

// Takes the drop flags when they are due, lists the dropped persons among the
// first rawSize and returns how many there are.
int takeDrops(GroupHeaderValues& values, Printer& listing, const ProblemOptions& options,
              int groupNumber, int rawSize, KeepFlags& keepFlags) {
  if (!(options.drops == DropPattern::SameForAll && groupNumber > 1))
    values.dropFlags(groupNumber, rawSize, keepFlags);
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

void echoFormatCard(Printer& listing, const std::string& card) {
  // As the card was read: its 80 columns.
  std::string columns = card.substr(0, std::min<std::size_t>(card.size(), 80));
  columns.resize(80, ' ');
  listing.print(kFormatCard, {columns});
}

GroupHeader readGroupHeader(GroupHeaderValues& values, Printer& listing,
                            const ProblemOptions& options, const SetupTables& tables,
                            InputLimits limits, GroupHeaderState& state) {
  const int groupNumber = ++state.groupsRead;
  listing.print(kGroupLine, {groupNumber});
  if (options.printsGroupReports()) listing.print(kTitle, {tables.title});
  takeFormats(values, listing, options, groupNumber);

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
    header.dropped =
        takeDrops(values, listing, options, groupNumber, rawSize, state.keepFlags);
    header.size = rawSize - header.dropped;
    checkGroupSize(header.size, options.noReciprocity, options.jackknife, limits.mostPersons);
    header.sizeChanged = true;
  }
  state.retainedSize = header.size;
  state.rawSize = header.size + header.dropped;
  return header;
}

}  // namespace kolvan
