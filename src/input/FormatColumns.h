#pragma once
// Where each value of one read through a data format stands. The format is
// read through exactly as the data are, from lines of blanks, and every field
// it takes is noted: the line of the record, the columns and the descriptor.
#include <string>
#include <vector>

#include "layout/Format.h"

namespace kolvan {

struct ValueColumns {
  long recordLine = 0;  // 1 for the first line of the record
  int firstColumn = 0;  // 1-based
  int width = 0;
  std::string descriptor;  // as written, such as "F3.0"
};

struct RecordColumns {
  std::vector<ValueColumns> values;  // in the order of the read; fewer when the format fails
  long lines = 0;                    // lines the read takes
  std::string problem;               // why the format cannot read every value; empty when it can
};

// A record takes at most this many lines here; a format that needs more is
// reported as a problem rather than walked any further.
inline constexpr long kMaxLaidOutLines = 100000;

RecordColumns recordColumns(const Format& format, int valueCount);

}  // namespace kolvan
