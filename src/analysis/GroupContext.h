#pragma once
// What the per-group steps of the analysis read: the problem's options and
// setup, and the group's data, size factors and effects.
#include "layout/Printer.h"
#include "model/GroupEffects.h"
#include "model/GroupSizeFactors.h"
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
};

// Which dyadic variables carry self ratings, decided in the first group and
// kept for the problem; `enabled` is switched off when the first group has none.
struct SelfDataState {
  bool enabled = false;
  IntegerVector hasSelfData{};
};

}  // namespace kolvan
