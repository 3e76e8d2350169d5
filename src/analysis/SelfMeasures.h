#pragma once
// Self ratings (the diagonal of the score array) of each group: their means,
// which variables carry them at all, their covariances among themselves and
// with the actor and partner effects, and the pooled self-versus-dyadic test.
#include "analysis/PooledAccumulators.h"
#include "analysis/SelfData.h"
#include "estimation/GroupEffects.h"
#include "input/GroupSizeFactors.h"
#include "input/RoundRobinData.h"
#include "layout/Printer.h"
#include "numeric/Arrays.h"
#include "report/VarianceSummary.h"
#include "setup/RunOptions.h"

namespace kolvan {

// The group's self means and self covariances, added to the pooled sums.
// In the first group (tables.groupsProcessed == 1) it decides hasSelfData for
// the problem; when no variable has self data it prints the switch-off
// message, sets options.selfMeasures to 0 and stops there. Prints the self
// means when groupDetail is 1. Does nothing when selfMeasures is 0.
void groupSelfMeans(Printer& out, RunOptions& options, const SetupTables& tables,
                    const RoundRobinData& data, const GroupSizeFactors& factors, int groupDetail,
                    IntVector20& hasSelfData, GroupSelfData& self, PooledAccumulators& pooled);

// The self-by-actor and self-by-partner covariances of the variables with
// self data, and with personality variables the personality-by-self
// covariances, each added to the pooled sums. Does nothing when selfMeasures is 0.
void groupSelfEffects(const RunOptions& options, const IntVector20& hasSelfData,
                      const RoundRobinData& data, const GroupEffects& effects,
                      const GroupSizeFactors& factors, GroupSelfData& self,
                      GroupPersonalityData& personality, PooledAccumulators& pooled);

// The self entries of the group's variance summary: the diagonals of the
// group's self matrices, only when selfMeasures is exactly 1.
void setGroupSelfSummary(const RunOptions& options, const GroupSelfData& self,
                         VarianceSummary& summary);

// The self entries of the pooled variance summary, whenever selfMeasures is nonzero.
void setPooledSelfSummary(const RunOptions& options, const PooledAccumulators& pooled,
                          VarianceSummary& summary);

// The t test, across groups, of the difference between the self mean and the
// dyadic mean of every variable with self data; the t replaces
// selfDyadicSquares. Prints the heading and one line per such variable.
// Does nothing when selfMeasures is 0.
void printSelfDyadicTest(Printer& out, const RunOptions& options, const SetupTables& tables,
                         const IntVector20& hasSelfData, PooledAccumulators& pooled);

}  // namespace kolvan
