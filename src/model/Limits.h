#pragma once
// How large a problem may be, by the route it comes by: the one home of
// these limits. Cards keep the classic limits of their fields and of the
// listing's layout (45 persons, 200 groups); a table run takes what the
// listing's fields can print (99 persons, 999 groups). Both routes allow
// 20 dyadic variables, 20 personality variables and 10-character labels
// (the listing's columns). The engine takes its sizes from the data; its
// fixed arrays hold the largest of these sizes.
#include "numeric/FixedArrays.h"

namespace kolvan {

struct InputLimits {
  int mostPersons = 0;    // in a group's records, dropped persons included
  int mostGroups = 0;
  int mostVariables = 0;  // dyadic variables; personality variables likewise
  int labelCharacters = 0;
};

inline constexpr InputLimits kCardLimits{45, 200, 20, 10};
inline constexpr InputLimits kTableLimits{99, 999, 20, 10};

static_assert(kTableLimits.mostPersons <= kMaxPersons && kCardLimits.mostPersons <= kMaxPersons);
static_assert(kTableLimits.mostGroups <= kMaxGroups && kCardLimits.mostGroups <= kMaxGroups);
static_assert(kTableLimits.mostVariables <= kMaxVariables &&
              kCardLimits.mostVariables <= kMaxVariables);

}  // namespace kolvan
