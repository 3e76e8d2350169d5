/*
 * Gathers one value per person, in person order, into columns whose empty entries mark a missing
 * value, so that the same position in two columns of a group belongs to the same person.
 */
#include "analysis/PersonValueColumns.h"

namespace kolvan {

PersonColumn selfRatingColumn(const GroupContext& group, int j) {
  PersonColumn column;
  for (int i = 1; i <= group.data.persons; ++i) {
    // Without a plan of missing ratings, or with one whose self-rating table covers no persons,
    // the whole diagonal counts as present; only a table with persons is asked person by person.
    const bool present = !group.missing || group.missing->selfRatings.persons() == 0 ||
                         group.missing->selfRatings.present(i, j);
    column.push_back(present ? std::optional<double>(group.data.scores(i, i, j)) : std::nullopt);
  }
  return column;
}

PersonColumn personalityColumn(const GroupContext& group, int q) {
  PersonColumn column;
  for (int i = 1; i <= group.data.persons; ++i) {
    const bool present = !group.missing || group.missing->personalityValues.persons() == 0 ||
                         group.missing->personalityValues.present(i, q);
    column.push_back(present ? std::optional<double>(group.data.personality(i, q)) : std::nullopt);
  }
  return column;
}

PersonColumn effectColumn(const PersonMatrix& effects, int persons, int k) {
  PersonColumn column;
  for (int i = 1; i <= persons; ++i) column.push_back(double(effects(i, k)));
  return column;
}

float storedMoment(const std::optional<double>& value) {
  return value ? static_cast<float>(*value) : 0.0f;
}

}  // namespace kolvan
