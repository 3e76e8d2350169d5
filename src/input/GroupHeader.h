#pragma once
// The opening of every group: its number and header, its format and drop
// subjects cards, the retained size and the factors derived from it.
#include "analysis/PooledAccumulators.h"
#include "analysis/SelfData.h"
#include "input/FormatCards.h"
#include "input/GroupSizeFactors.h"
#include "input/RoundRobinData.h"
#include "setup/Run.h"
#include "setup/RunOptions.h"

namespace kolvan {

// What the group header keeps from one group to the next.
struct GroupFormats {
  DataFormat data;         // the data format
  DataFormat personality;  // the separate personality format
  int rawSize = 0;         // persons in the group's records, dropped ones included
};

void PAPA(Run& run, RunOptions& options, SetupTables& tables, GroupFormats& formats,
          GroupSizeFactors& factors, RoundRobinData& data, GroupSelfData& self,
          PooledAccumulators& pooled);

// The inverse coefficient matrix for a group of n persons; a failure stops the run.
void invertCoefficients(Run& run, float n, Matrix6& inverse, int noReciprocity);

}  // namespace kolvan
