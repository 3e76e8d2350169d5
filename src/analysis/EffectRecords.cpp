/*
 * Builds a group's effects record in two stages: first one entry per dyadic variable from the
 * scores and effects, then one entry per construct by averaging the finished variable entries. The
 * construct stage reads only those entries and the setup tables, so the variables must come first.
 * Pair values lie in flat n x n vectors, row by actor and column by partner, and an empty vector
 * for self ratings or imputed marks means that the measure has none.
 */
#include "analysis/EffectRecords.h"

#include <cstddef>
#include <optional>

namespace kolvan {

namespace {

// Persons count from 1, vector places from 0.
std::size_t at(int person) { return static_cast<std::size_t>(person - 1); }

MeasureEffects variableEffects(const GroupEffectsInput& in, int v) {
  const RoundRobinData& data = in.data;
  const int n = data.persons;
  MeasureEffects measure;
  measure.index = v;
  for (int i = 1; i <= n; ++i) {
    measure.actor.push_back(in.effects.actorEffects(i, v));
    measure.partner.push_back(in.effects.partnerEffects(i, v));
  }
  if (in.self.enabled && in.self.hasSelfData(v) != 0) {
    const double mean = in.selfData.selfMean(v);
    // A null pointer or an empty set of flags means that no self rating is marked as missing, so
    // each one is taken from the scores.
    const PersonValueFlags* present = in.missing ? &in.missing->selfRatings : nullptr;
    for (int i = 1; i <= n; ++i) {
      // A missing self rating still takes a place, as an empty value, so that place i - 1 stays
      // person i in both vectors.
      if (present && present->persons() != 0 && !present->present(i, v)) {
        measure.selfRating.push_back(std::nullopt);
        measure.selfDeviation.push_back(std::nullopt);
        continue;
      }
      // The diagonal of the scores holds the self ratings.
      const float rating = data.scores(i, i, v);
      measure.selfRating.push_back(rating);
      measure.selfDeviation.push_back(static_cast<float>(double(rating) - mean));
    }
  }
  // As the listing's relationship effects are formed.
  const double groupMean = data.groupMeans(v);
  const std::size_t pairs = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
  // The diagonal cells are skipped below and keep this 0; they stand for no pair.
  measure.score.assign(pairs, 0.0f);
  measure.relationship.assign(pairs, 0.0f);
  bool anyImputed = false;
  std::vector<bool> imputed(pairs, false);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      if (i == j) continue;
      // With n = 4, actor 2 and partner 3 land in cell 1 * 4 + 2 = 6.
      const std::size_t cell = at(i) * static_cast<std::size_t>(n) + at(j);
      const float x = data.scores(i, j, v);
      measure.score[cell] = x;
      // A score of 7 with actor effect 1, partner effect 0.5 and group mean 5 leaves 0.5. The
      // order of the subtractions affects the rounding, so changing it could make the last digits
      // differ from the listing.
      measure.relationship[cell] = static_cast<float>(
          ((double(x) - in.effects.actorEffects(i, v)) - in.effects.partnerEffects(j, v)) -
          groupMean);
      if (in.missing != nullptr && in.missing->isMissing(v, i, j)) {
        imputed[cell] = true;
        anyImputed = true;
      }
    }
  // The marks are handed over only if a cell was imputed; otherwise the vector stays empty.
  if (anyImputed) measure.imputed = std::move(imputed);
  return measure;
}

// The mean of the indicators' values at every place: a running single-precision
// sum of the values, each divided by the count first; none where an indicator has none.
void addIndicator(std::vector<float>& sum, const std::vector<float>& values, double count) {
  if (sum.empty()) sum.assign(values.size(), 0.0f);
  for (std::size_t k = 0; k < values.size() && k < sum.size(); ++k)
    sum[k] += double(values[k]) / count;
}

void addIndicator(std::vector<std::optional<float>>& sum,
                  const std::vector<std::optional<float>>& values, double count) {
  // The first indicator sets the size, and every place starts as a present 0, not as an empty
  // value, so that it can be added to.
  if (sum.empty()) sum.assign(values.size(), 0.0f);
  for (std::size_t k = 0; k < values.size() && k < sum.size(); ++k) {
    // Once a place is emptied it stays empty, whatever later indicators hold: a person lacking one
    // indicator's self rating has none for the construct.
    if (sum[k] && values[k])
      *sum[k] += double(*values[k]) / count;
    else
      sum[k].reset();
  }
}

MeasureEffects constructEffects(const GroupEffectsInput& in,
                                const std::vector<MeasureEffects>& variables, int c) {
  MeasureEffects measure;
  measure.construct = true;
  measure.index = c;
  const double count = double(static_cast<float>(in.tables.indicatorCount(c)));
  bool allSelf = true;
  bool anyIndicator = false;
  for (const MeasureEffects& variable : variables) {
    if (in.tables.constructOf(variable.index) != c) continue;
    anyIndicator = true;
    addIndicator(measure.actor, variable.actor, count);
    addIndicator(measure.partner, variable.partner, count);
    addIndicator(measure.score, variable.score, count);
    addIndicator(measure.relationship, variable.relationship, count);
    allSelf = allSelf && !variable.selfRating.empty();
    if (!variable.imputed.empty()) {
      if (measure.imputed.empty()) measure.imputed.assign(variable.imputed.size(), false);
      for (std::size_t k = 0; k < variable.imputed.size(); ++k)
        measure.imputed[k] = measure.imputed[k] || variable.imputed[k];
    }
  }
  // Self ratings need a second pass because only after the first is it known whether every
  // indicator has them; a mean over some of them would still be divided by the full count.
  if (!anyIndicator || !allSelf) return measure;
  for (const MeasureEffects& variable : variables) {
    if (in.tables.constructOf(variable.index) != c) continue;
    addIndicator(measure.selfRating, variable.selfRating, count);
    addIndicator(measure.selfDeviation, variable.selfDeviation, count);
  }
  return measure;
}

}  // namespace

GroupEffectsRecord recordGroupEffects(const GroupEffectsInput& in) {
  GroupEffectsRecord record;
  record.persons = in.data.persons;
  for (int v = 1; v <= in.data.variables; ++v) record.measures.push_back(variableEffects(in, v));
  // Constructs are gathered apart from record.measures: constructEffects treats each entry it is
  // given as a variable, so a construct with index 1 already in the list would be taken for
  // variable 1.
  std::vector<MeasureEffects> constructs;
  for (int c = 1; c <= in.options.constructCount; ++c)
    constructs.push_back(constructEffects(in, record.measures, c));
  for (MeasureEffects& construct : constructs) record.measures.push_back(std::move(construct));
  return record;
}

}  // namespace kolvan
