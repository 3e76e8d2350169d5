/*
 * Judges stored scores against the --range limits and words the warning for those outside:
 * scoreStored tests a score with isOutOfRange, counts it and prints outOfRangeWarning, which takes
 * the limits from rangeText and the persons from scoreWhereabouts.
 */
#include "driver/ScoreRange.h"

#include "input/TextInput.h"

namespace kolvan {

std::string rangeText(const ScoreRange& range) {
  return shortestText(range.low) + ":" + shortestText(range.high);
}

std::string scoreWhereabouts(const ScoreSource& score, std::string_view variableName) {
  std::string text = "group " + std::to_string(score.group) + ", ";
  // Equal actor and partner numbers mark a self rating: actor 2 with partner 2 reads "self rating
  // of person 2".
  if (score.actor == score.partner)
    text += "self rating of person " + std::to_string(score.actor);
  else
    text += "actor " + std::to_string(score.actor) + ", partner " + std::to_string(score.partner);
  text += ", ";
  if (variableName.empty())
    text += "variable " + std::to_string(score.variable);
  else
    text += variableName;
  return text;
}

bool isOutOfRange(const ScoreSource& score, const ScoreRange& range) {
  return score.analysed && !range.contains(double(score.value));
}

std::string outOfRangeWarning(const TextInput& data, const ScoreSource& score,
                              const ScoreRange& range, std::string_view variableName) {
  return data.name() + ":" + std::to_string(score.field.line) + ":" +
         std::to_string(score.field.column) + ": score " + shortestText(score.value) +
         (score.field.blank ? " (a blank field)" : "") + " is outside --range " + rangeText(range) +
         " (" + scoreWhereabouts(score, variableName) + ")";
}

void ScoreRangeWarnings::scoreStored(const TextInput& data, const ScoreSource& score) {
  // A score in range, or one the analysis leaves out, ends here, so count_ equals the number of
  // warnings written.
  if (!isOutOfRange(score, range_)) return;
  ++count_;
  errors_ << "kolvan: " << outOfRangeWarning(data, score, range_) << '\n';
}

}  // namespace kolvan
