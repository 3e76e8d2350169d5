#pragma once
// Self ratings (the diagonal of the score array) of each group: their means,
// which variables carry them at all, their covariances among themselves and
// with the actor and partner effects, and the pooled self-versus-dyadic test.
#include <vector>

#include "analysis/GroupContext.h"
#include "analysis/ResultRecords.h"
#include "model/PooledSums.h"
#include "model/Results.h"
#include "model/SelfData.h"
#include "model/VarianceSummary.h"

namespace kolvan {

// What the self means of one group add to the pooled sums, kept from the
// step that computes them until the group is pooled.
struct SelfMeanShares {
  bool means = false;            // the step ran: the self means and their differences
  bool covariances = false;      // it went on to the self covariances
  VariableVector selfMeans{};    // as the diagonal gives them, before any reversal
  VariableVector dyadicMeans{};  // the group's dyadic means when the step ran
};

// The group's self means and self covariances. In the first group it decides
// which variables have self data; when none has, it prints the switch-off
// message, switches self processing off for the problem and stops there.
// Prints the self means with group detail. Does nothing when self processing
// is off. What the pooled sums receive is left in shares.
GroupSelfData groupSelfMeans(Printer& out, const GroupContext& group, SelfDataState& self,
                             SelfMeanShares& shares);

// Adds what the self means step of a group left in shares to the pooled sums.
void poolSelfMeans(const GroupContext& group, const SelfDataState& self,
                   const GroupSelfData& selfData, const SelfMeanShares& shares, PooledSums& pooled);

// The two together: the group's self means, added to the pooled sums at once.
GroupSelfData groupSelfMeans(Printer& out, const GroupContext& group, SelfDataState& self,
                             PooledSums& pooled);

// The self-by-actor and self-by-partner covariances of the variables with
// self data, and with personality variables the personality-by-self
// covariances, each added to the pooled sums. Does nothing when self
// processing is off.
void groupSelfEffects(const GroupContext& group, const SelfDataState& self, GroupSelfData& selfData,
                      GroupPersonalityData& personality, PooledSums& pooled);

// The self entries of a variance summary: the diagonals of the group's or the
// pooled self matrices.
void setSelfSummary(const VariableMatrix& selfCovariance, const VariableMatrix& selfActor,
                    const VariableMatrix& selfPartner, int count, VarianceSummary& summary);

// The t test, across groups, of the difference between the self mean and the
// dyadic mean of every variable with self data (df G - 1): the difference over
// its standard error sqrt(spread / G), undefined with one group and where the
// groups' differences do not vary.
std::vector<SelfDyadicTestLine> selfDyadicTests(const ProblemOptions& options,
                                                const SetupTables& tables,
                                                const SelfDataState& self, const PooledSums& pooled,
                                                TestDecisions& decisions);

}  // namespace kolvan
