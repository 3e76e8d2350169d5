#pragma once
// What the per-group steps of the analysis read: the problem's options and
// setup, and the group's data, size factors and effects.
#include "layout/Printer.h"
#include "model/GroupEffects.h"
#include "model/GroupSizeFactors.h"
#include "model/MissingRatingsPlan.h"
#include "model/ProblemOptions.h"
#include "model/RoundRobinData.h"
#include "model/SetupTables.h"

namespace kolvan {

struct GroupContext {
  const ProblemOptions& options;
  const SetupTables& tables;
  const RoundRobinData& data;
  const GroupSizeFactors& factors;
  const GroupEffects& effects;  // filled once the effects are estimated
  int groupNumber = 0;
  bool groupDetail = false;  // the group's own results are printed
  // What a group of a table run misses (ratings, self ratings, personality
  // values); null for a complete group.
  const GroupMissingRatings* missing = nullptr;

  // Some person lacks a self rating, or a personality value.
  bool selfRatingsHaveGaps() const { return missing && missing->selfRatings.hasGaps(); }
  bool personalityHasGaps() const { return missing && missing->personalityValues.hasGaps(); }
};

// Which dyadic variables carry self ratings, decided from the first group
// before any group is estimated and constant for the problem.
struct SelfDataState {
  bool enabled = false;  // self measures asked for, and the first group has some
  IntegerVector hasSelfData{};
  // Self measures asked for, but the first group has none: its self means are
  // still formed (and pooled), then self processing is off for the problem.
  bool firstGroupHasNone = false;
};

}  // namespace kolvan
