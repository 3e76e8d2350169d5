#pragma once
// The personality variables of each group: means, covariances among
// themselves and with the actor and partner effects, and their pooled sums.
#include "analysis/GroupContext.h"
#include "model/PooledSums.h"
#include "model/SelfData.h"

namespace kolvan {

// Computes the group's personality means and covariances and adds them to the
// pooled sums. Nothing without personality variables.
GroupPersonalityData groupPersonality(const GroupContext& group, PooledSums& pooled);

// The group's personality means, with group detail and personality variables.
void printPersonalityMeans(Printer& out, const GroupContext& group,
                           const GroupPersonalityData& personality);

}  // namespace kolvan
