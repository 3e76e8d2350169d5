#pragma once
#include "numeric/FixedArrays.h"

namespace kolvan {

// Actor and partner effects of the current group, (person, variable).
struct GroupEffects {
  PersonMatrix actorEffects{};
  PersonMatrix partnerEffects{};
};

}  // namespace kolvan
