#pragma once
// Reading one group's round-robin data from the data file.
#include "input/GroupHeader.h"
#include "input/TextInput.h"
#include "model/GroupSizeFactors.h"
#include "model/ProblemOptions.h"
#include "model/RoundRobinData.h"
#include "model/SetupTables.h"

namespace kolvan {

// Where one group's records stand and who is kept.
struct GroupRecords {
  int groupNumber = 0;
  const GroupHeaderState& header;  // the formats, the raw size and the keep flags
  int size = 0;                    // persons kept
  const GroupSizeFactors& factors;
};

// Reads the group's records (dropped persons read and discarded), stores the
// scores with reversed variables reversed, and forms the actor, partner and
// group means as running single-precision sums of divided scores. The end of
// the data file stops the run (FatalError).
void readGroupScores(TextInput& data, const ProblemOptions& options, const SetupTables& tables,
                     const GroupRecords& group, RoundRobinData& scores);

}  // namespace kolvan
