#pragma once
// Reading one group's round-robin data from the data records.
#include "input/GroupHeader.h"
#include "input/TextInput.h"
#include "input/cards/FormatCards.h"
#include "model/GroupSizeFactors.h"
#include "model/ProblemOptions.h"
#include "model/RoundRobinData.h"
#include "model/SetupTables.h"

namespace kolvan {

// Where one group's records stand and who is kept.
struct GroupRecords {
  int groupNumber = 0;
  const GroupHeaderState& header;  // the raw size and the keep flags
  const CardFormats& formats;
  int size = 0;                    // persons kept
  const GroupSizeFactors& factors;
};

// Reads the group's records (dropped persons read and discarded), stores the
// scores with reversed variables reversed, and forms the actor, partner and
// group means as running single-precision sums of divided scores. The end of
// the data file stops the run (FatalError). The data file's observer, if any,
// is told of every score and personality value stored and where it stands.
void readGroupScores(TextInput& data, const ProblemOptions& options, const SetupTables& tables,
                     const GroupRecords& group, RoundRobinData& scores);

// Patterns 1 and 2: the number (from 1) of the value of an actor's record that
// holds the score for partner position j on variable v, in a group whose
// records hold rawSize persons; and that of personality value q.
int scorePlaceInRecord(const ProblemOptions& options, int rawSize, int partner, int variable);
int personalityPlaceInRecord(const ProblemOptions& options, int rawSize, int personalityVariable);

}  // namespace kolvan
