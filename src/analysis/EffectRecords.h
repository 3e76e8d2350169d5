#pragma once
// The effects of a group as the tidy result files give them (person_effects,
// dyad_effects): every person's actor and partner effect and self rating,
// every ordered pair's score and relationship effect, per dyadic variable and
// per construct. They are recorded only when a JSON or CSV file is written, so
// that a run without them does no more than its listing needs; they are the
// effects the listing and the individual differences file show.
#include "analysis/GroupContext.h"
#include "model/GroupEffects.h"
#include "model/MissingRatingsPlan.h"
#include "model/ProblemOptions.h"
#include "model/Results.h"
#include "model/RoundRobinData.h"
#include "model/SelfData.h"
#include "model/SetupTables.h"

namespace kolvan {

struct GroupEffectsInput {
  const RoundRobinData& data;  // the scores as analysed (imputed cells filled)
  const GroupEffects& effects;
  const SelfDataState& self;
  const GroupSelfData& selfData;        // the group's self means
  const GroupMissingRatings* missing;  // null for a complete group
  const ProblemOptions& options;
  const SetupTables& tables;
};

// A variable's self ratings are recorded where the problem has self data in
// it. A construct's values are the means of its indicators' (each term divided
// by the number of indicators, then added, as the construct means are formed);
// it has self ratings when all its indicators have, and a pair of a construct
// is imputed when it is imputed in one of the indicators.
GroupEffectsRecord recordGroupEffects(const GroupEffectsInput& input);

}  // namespace kolvan
