#pragma once
// Everything the analysis of one problem owns and lends to the routines it calls.
#include "analysis/PooledAccumulators.h"
#include "analysis/SelfData.h"
#include "estimation/GroupComponents.h"
#include "estimation/GroupEffects.h"
#include "input/GroupHeader.h"
#include "report/ReportState.h"
#include "report/SignificanceMarks.h"
#include "report/VarianceSummary.h"

namespace kolvan {

struct ProblemState {
  GroupFormats formats;
  GroupSizeFactors factors;
  GroupEffects effects;
  GroupComponents components;
  PooledAccumulators pooled;
  GroupSelfData self;
  GroupPersonalityData personality;
  IntVector20 hasSelfData{};
  VarianceSummary summary;
  SignificanceMarks marks;
  ReportState reports;
  int groupDetail = 0;
};

}  // namespace kolvan
