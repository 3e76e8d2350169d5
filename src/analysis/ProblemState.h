#pragma once
// Everything the analysis of one problem keeps from one group to the next, and
// the results of the group being processed.
#include "analysis/GroupContext.h"
#include "input/GroupHeader.h"
#include "input/TextInput.h"
#include "layout/Printer.h"
#include "model/GroupComponents.h"
#include "model/GroupEffects.h"
#include "model/GroupSizeFactors.h"
#include "model/MissingRatingsPlan.h"
#include "model/PooledSums.h"
#include "model/RoundRobinData.h"
#include "model/SelfData.h"
#include "report/ResultFiles.h"

namespace kolvan {

// The files a problem reads and writes, and the group data the run keeps.
struct ProblemStreams {
  TextInput& setup;
  TextInput& data;
  Printer& listing;
  Printer& constructResults;
  Printer& individualDifferences;
  ConstructFileNumbering& constructNumbering;
  RoundRobinData& groupData;  // kept for the whole run: its diagonal passes from group to group
  // The groups of a table run estimated with missing ratings; null: none.
  const MissingRatingsPlan* missingRatings = nullptr;
};

struct ProblemState {
  int groupsProcessed = 0;
  SelfDataState self;
  GroupHeaderState header;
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
