#pragma once
// The opening of every group: its number and header lines, its formats and
// drop flags when they are due, and the retained size. The values come from
// a source (the format and drop subjects cards, or a decoded table); the
// listing shows them in the cards' order for every source.
#include "layout/Printer.h"
#include "model/Limits.h"
#include "model/ProblemOptions.h"
#include "model/SetupTables.h"

namespace kolvan {

// Who is kept in the analysis, by position in the group's records (1 = kept).
using KeepFlags = FixedVector<int, kMaxPersons>;

// What the group header keeps from one group to the next.
struct GroupHeaderState {
  int groupsRead = 0;     // the groups whose header has been read
  int rawSize = 0;        // persons in the group's records, dropped ones included
  int retainedSize = 0;   // the last group's size after drops
  KeepFlags keepFlags = allKept();

  static KeepFlags allKept() {
    KeepFlags flags;
    flags.fill(1);
    return flags;
  }
};

struct GroupHeader {
  int number = 0;            // the group's number, from 1
  int size = 0;              // persons analysed, after drops
  int dropped = 0;           // persons dropped from the group's records
  bool sizeChanged = false;  // the size-derived factors must be computed anew
};

// Where a group's formats and drop flags come from.
class GroupHeaderValues {
 public:
  virtual ~GroupHeaderValues() = default;
  // The group's data format (then, with a separate personality format, that
  // format), each card echoed through echoFormatCard as it is taken.
  virtual void dataFormat(Printer& listing, int groupNumber) = 0;
  virtual void personalityFormat(Printer& listing, int groupNumber) = 0;
  // The flags of the first rawSize places of the group's records.
  virtual void dropFlags(int groupNumber, int rawSize, KeepFlags& keepFlags) = 0;
};

// A format card as the listing shows it: its 80 columns.
void echoFormatCard(Printer& listing, const std::string& card);

// Numbers the next group and lists its number (and the title with group
// reports), takes and echoes its formats when they are due, takes its drop
// flags when they are due and lists the dropped persons, checks the retained
// size against the group-size rules within the route's limits and works out
// whether the group's size differs from the last one. Updates the state for
// the next group.
GroupHeader readGroupHeader(GroupHeaderValues& values, Printer& listing,
                            const ProblemOptions& options, const SetupTables& tables,
                            InputLimits limits, GroupHeaderState& state);

}  // namespace kolvan
