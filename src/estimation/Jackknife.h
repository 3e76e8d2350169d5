#pragma once
// Jackknife t values of one group's components: every person left out in turn,
// the components estimated again for the reduced group, and each full-group
// estimate divided by the spread of its leave-one-out estimates.
#include <array>

#include "estimation/MomentSums.h"
#include "model/GroupComponents.h"
#include "model/GroupSizeFactors.h"
#include "model/RoundRobinData.h"

namespace kolvan {

// The sums J of squared deviations of the leave-one-out estimates from the
// full-group estimate, per component kind: the lower triangle, and for the
// actor-partner kind both triangles.
using JackknifeSums = std::array<VariableMatrix, kComponentKinds>;

// Writes components.jackknifeT (the four symmetric kinds mirrored) and returns
// the sums J. The group, actor and partner means are scaled to sums during the
// call and scaled back at its end; they may then differ in the last bit, and
// the rest of the group uses them as they are.
JackknifeSums jackknifeTests(RoundRobinData& data, const GroupSizeFactors& factors,
                             bool noReciprocity, GroupComponents& components);

// The same, with the working storage of the thread's workspace.
JackknifeSums jackknifeTests(RoundRobinData& data, const GroupSizeFactors& factors,
                             bool noReciprocity, GroupComponents& components,
                             MomentWorkspace& workspace);

}  // namespace kolvan
