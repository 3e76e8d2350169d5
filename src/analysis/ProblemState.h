#pragma once
// Everything the analysis of one problem keeps from one group to the next, and
// the results of the group being processed.
#include "analysis/GroupContext.h"
#include "input/ProblemSource.h"
#include "layout/Printer.h"
#include "model/GroupComponents.h"
#include "model/GroupEffects.h"
#include "model/GroupSizeFactors.h"
#include "model/PooledSums.h"
#include "model/RoundRobinData.h"
#include "model/SelfData.h"
#include "report/ResultFiles.h"

namespace kolvan {

// Where a problem's groups come from and what it writes.
struct ProblemStreams {
  Printer& listing;
  Printer& constructResults;
  Printer& individualDifferences;
  ConstructFileNumbering& constructNumbering;
  GroupSource& groups;
  // The score diagonal as the groups of the run leave it: the problem's
  // groups take it over in group order, for the problems after it.
  ScoreDiagonal& diagonal;
};

struct ProblemState {
  int groupsProcessed = 0;
  // Decided from the first group before any group is estimated.
  const SelfDataState self;
  GroupSizeFactors factors;  // of the group being reported
  PooledSums pooled;
};

// What is estimated and computed for the group being processed.
struct GroupResults {
  GroupEffects effects;
  GroupComponents components;
  GroupSelfData self;
  GroupPersonalityData personality;
};

}  // namespace kolvan
