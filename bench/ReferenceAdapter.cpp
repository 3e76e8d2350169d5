// The program with the straightforward single-pair loops in place of the fast
// moment sums: the yardstick for whole runs (kolvan_reference), built only
// with the benchmarks.
#include "estimation/Components.h"
#include "estimation/Jackknife.h"
#include "reference/ReferencePath.h"

namespace kolvan {

GroupComponents estimateComponents(const RoundRobinData& data, const GroupSizeFactors& factors,
                                   bool noReciprocity) {
  return reference::components(data, factors, noReciprocity);
}

JackknifeSums jackknifeTests(RoundRobinData& data, const GroupSizeFactors& factors,
                             bool noReciprocity, GroupComponents& components) {
  return reference::jackknife(data, factors, noReciprocity, components);
}

// The straightforward loops need no workspace.
GroupComponents estimateComponents(const RoundRobinData& data, const GroupSizeFactors& factors,
                                   bool noReciprocity, MomentWorkspace&) {
  return reference::components(data, factors, noReciprocity);
}

JackknifeSums jackknifeTests(RoundRobinData& data, const GroupSizeFactors& factors,
                             bool noReciprocity, GroupComponents& components, MomentWorkspace&) {
  return reference::jackknife(data, factors, noReciprocity, components);
}

}  // namespace kolvan
