#pragma once
// The personality variables of each group: means, covariances among
// themselves and with the actor and partner effects, and their pooled sums.
#include "analysis/GroupContext.h"
#include "model/PooledSums.h"
#include "model/SelfData.h"

namespace kolvan {

// Computes the group's personality means and covariances and adds them to the
// pooled sums; prints the means with group detail. Nothing without
// personality variables.
GroupPersonalityData groupPersonality(Printer& out, const GroupContext& group, PooledSums& pooled);

}  // namespace kolvan
