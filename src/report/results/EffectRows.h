#pragma once
// The rows of the tidy effect files, the same for the JSON document and the
// CSV files: one per group x person x variable (person_effects) and one per
// group x ordered pair x variable (dyad_effects), the dyadic variables first,
// then the constructs. A table run names its groups and persons by the
// table's identifiers; a card run, which has none, by their numbers. A person
// dropped or removed from a group has a row of each variable without values.
#include <functional>
#include <optional>
#include <string>

#include "model/Results.h"

namespace kolvan {

// A group or a person as the effect rows name them: the identifier of a table
// run (and its code), or the number of a card run.
struct EffectKey {
  std::optional<std::string> identifier;  // empty: a card run, named by number
  std::string code;                       // with an identifier
  int number = 0;                         // 0: none (a dropped or removed person)
};

struct MeasureName {
  const char* set = "dyadic";  // "dyadic" or "construct"
  const std::string* name = nullptr;
};

struct PersonEffectRow {
  EffectKey group;
  EffectKey person;
  int position = 0;  // place in the group as read; 0: unknown (a card run)
  MeasureName measure;
  std::optional<float> actor;
  std::optional<float> partner;
  std::optional<float> selfRating;
  std::optional<float> selfDeviation;
  const GuardedValue* actorReliability = nullptr;  // null for a construct
  const GuardedValue* partnerReliability = nullptr;
  bool dropped = false;
  bool removed = false;
};

// The keys are the group's and persons' own, valid during the call.
struct DyadEffectRow {
  const EffectKey& group;
  const EffectKey& actor;
  const EffectKey& partner;
  MeasureName measure;
  float score = 0.0f;
  float relationship = 0.0f;
  bool imputed = false;
};

void forEachPersonEffect(const ProblemResults& problem,
                         const std::function<void(const PersonEffectRow&)>& row);
void forEachDyadEffect(const ProblemResults& problem,
                       const std::function<void(const DyadEffectRow&)>& row);

}  // namespace kolvan
