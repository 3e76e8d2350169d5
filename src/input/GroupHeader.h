#pragma once
// The opening of every group: its number and header lines, its format and drop
// subjects cards, and the retained size.
#include "input/FormatCards.h"
#include "input/TextInput.h"
#include "layout/Printer.h"
#include "model/ProblemOptions.h"
#include "model/SetupTables.h"

namespace kolvan {

// Who is kept in the analysis, by position in the group's records (1 = kept).
using KeepFlags = FixedVector<int, kMaxPersons>;

// What the group header keeps from one group to the next.
struct GroupHeaderState {
  int groupsRead = 0;  // the groups whose header has been read
  DataFormat dataFormat;
  DataFormat personalityFormat;  // the separate personality format
  int rawSize = 0;               // persons in the group's records, dropped ones included
  int retainedSize = 0;          // the last group's size after drops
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

// Numbers the next group and lists its number (and the title with group
// reports), reads and echoes its format cards when they are due, reads its
// drop subjects card and lists the dropped persons, checks the retained size
// against the group-size rules and works out whether the group's size
// differs from the last one. Updates the state for the next group.
GroupHeader readGroupHeader(TextInput& setup, Printer& listing, const ProblemOptions& options,
                            const SetupTables& tables, GroupHeaderState& state);

}  // namespace kolvan
