/*
 * Turns the stored effects of each group into a flat sequence of rows and hands them one by one to
 * a callback, so no list of rows is built. Persons are matched to stored values by their number in
 * the analysis, which counts from 1, while the value arrays count from 0. Groups without effects
 * give no rows. The rows hold pointers or references into the results and into locals, so a
 * callback must copy what it wants to keep.
 */
#include "report/results/EffectRows.h"

#include <vector>

namespace kolvan {

namespace {

EffectKey groupKey(const GroupSummary& group) {
  EffectKey key;
  key.number = group.number;
  if (!group.persons.empty()) {
    key.identifier = group.identifier;
    key.code = group.codeText();
  }
  return key;
}

MeasureName nameOf(const ProblemResults& problem, const MeasureEffects& measure) {
  const std::vector<std::string>& names =
      measure.construct ? problem.constructNames : problem.dyadicNames;
  static const std::string kUnnamed;
  // An index of 0 wraps to a huge value and, like one past the end, falls to the empty name, which
  // is static because the row keeps a pointer to it.
  const auto index = static_cast<std::size_t>(measure.index - 1);
  return {measure.construct ? "construct" : "dyadic",
          index < names.size() ? &names[index] : &kUnnamed};
}

// The kept persons of a group by their number in the analysis (at number - 1).
std::vector<EffectKey> analysedPersons(const GroupSummary& group, int persons) {
  std::vector<EffectKey> keys(static_cast<std::size_t>(persons));
  // Numbering comes first, so a group without listed persons still gets usable keys; the loop
  // after it adds identifiers where there are persons.
  for (int i = 1; i <= persons; ++i) keys[static_cast<std::size_t>(i - 1)].number = i;
  for (const PersonIdentifier& person : group.persons) {
    if (person.dropped() || person.number > persons) continue;
    EffectKey& key = keys[static_cast<std::size_t>(person.number - 1)];
    key.identifier = person.identifier;
    key.code = person.codeText();
  }
  return keys;
}

std::optional<float> valueAt(const std::vector<float>& values, int person) {
  const auto at = static_cast<std::size_t>(person - 1);
  // A number of 0 or an array too short for the person gives no value instead of a read outside
  // the array.
  if (person < 1 || at >= values.size()) return std::nullopt;
  return values[at];
}

std::optional<float> valueAt(const std::vector<std::optional<float>>& values, int person) {
  const auto at = static_cast<std::size_t>(person - 1);
  if (person < 1 || at >= values.size()) return std::nullopt;
  return values[at];
}

void personRows(const ProblemResults& problem, const GroupSummary& group, const EffectKey& person,
                int position, bool dropped, bool removed,
                const std::function<void(const PersonEffectRow&)>& row) {
  // The caller must have checked that the group has effects.
  for (const MeasureEffects& measure : group.effects->measures) {
    PersonEffectRow r;
    r.group = groupKey(group);
    r.person = person;
    r.position = position;
    r.measure = nameOf(problem, measure);
    r.dropped = dropped;
    r.removed = removed;
    // A person without a number still gets a row per measure, with these four values left empty.
    if (person.number != 0) {
      r.actor = valueAt(measure.actor, person.number);
      r.partner = valueAt(measure.partner, person.number);
      r.selfRating = valueAt(measure.selfRating, person.number);
      r.selfDeviation = valueAt(measure.selfDeviation, person.number);
    }
    const auto variable = static_cast<std::size_t>(measure.index - 1);
    if (!measure.construct && variable < group.variables.size()) {
      r.actorReliability = &group.variables[variable].actorReliability;
      r.partnerReliability = &group.variables[variable].partnerReliability;
    }
    row(r);
  }
}

}  // namespace

void forEachPersonEffect(const ProblemResults& problem,
                         const std::function<void(const PersonEffectRow&)>& row) {
  for (const GroupSummary& group : problem.groups) {
    if (!group.effects) continue;
    if (group.persons.empty()) {
      // A card run: the persons analysed, by number.
      for (const EffectKey& person : analysedPersons(group, group.effects->persons))
        personRows(problem, group, person, 0, false, false, row);
      continue;
    }
    for (const PersonIdentifier& person : group.persons) {
      EffectKey key{person.identifier, person.codeText(), person.number};
      const bool left = person.dropped();
      // The group decides which of the two flags a person who is left out carries; both are never
      // set together.
      personRows(problem, group, key, person.position, left && !group.removes(),
                 left && group.removes(), row);
    }
  }
}

void forEachDyadEffect(const ProblemResults& problem,
                       const std::function<void(const DyadEffectRow&)>& row) {
  for (const GroupSummary& group : problem.groups) {
    if (!group.effects) continue;
    const int n = group.effects->persons;
    const std::vector<EffectKey> persons = analysedPersons(group, n);
    const EffectKey key = groupKey(group);
    for (int actor = 1; actor <= n; ++actor)
      for (int partner = 1; partner <= n; ++partner) {
        if (actor == partner) continue;
        // Cells run actor by actor, diagonal included: with n = 4, actor 2 and partner 3 fall in
        // cell 1 * 4 + 2 = 6.
        const std::size_t cell = static_cast<std::size_t>(actor - 1) * static_cast<std::size_t>(n) +
                                 static_cast<std::size_t>(partner - 1);
        for (const MeasureEffects& measure : group.effects->measures) {
          // A measure lacking either value for the cell gives no row, while a missing imputed flag
          // counts as not imputed.
          if (cell >= measure.score.size() || cell >= measure.relationship.size()) continue;
          row(DyadEffectRow{key, persons[static_cast<std::size_t>(actor - 1)],
                            persons[static_cast<std::size_t>(partner - 1)],
                            nameOf(problem, measure), measure.score[cell],
                            measure.relationship[cell],
                            cell < measure.imputed.size() && measure.imputed[cell]});
        }
      }
  }
}

}  // namespace kolvan
