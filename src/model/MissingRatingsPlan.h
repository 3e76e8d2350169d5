#pragma once
// The groups of a table run that are estimated with missing ratings, as the
// table route hands them to the analysis beside the cards: which cells of the
// kept persons are missing (the data records hold a placeholder there), and
// the record of the group as read. Card runs have no plan.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "model/RatingFlags.h"
#include "model/Results.h"

namespace kolvan {

// One group with missing ratings, its kept persons numbered 1..persons as the
// analysis numbers them (the data order without the removed persons).
class GroupMissingRatings {
 public:
  GroupMissingRatings() = default;
  GroupMissingRatings(int persons, int variables) : missing_(persons, variables) {}

  int persons() const { return missing_.persons(); }
  int variables() const { return missing_.variables(); }
  // Whether the rating of actor for partner on the variable is missing (from 1).
  bool isMissing(int variable, int actor, int partner) const {
    return missing_.at(variable, actor, partner);
  }
  void setMissing(int variable, int actor, int partner) {
    missing_.set(variable, actor, partner, true);
  }
  // Some cell of the kept persons is imputed; otherwise the removals alone
  // made the group complete.
  bool imputes() const { return record.imputedCells > 0; }

  // Every person as read, the removed persons' labels and the count of
  // imputed cells; the analysis sets usedFallback.
  MissingRatingsRecord record;
  // The removed persons' labels as the listing shows them (every byte printable).
  std::vector<std::string> removedPersonsShown;

 private:
  RatingFlags missing_;
};

struct MissingRatingsPlan {
  int minimumRatings = 1;  // per row and per column of each variable
  // Per group of the cards, from group 1; empty for a group without missing ratings.
  std::vector<std::optional<GroupMissingRatings>> groups;

  // The group numbered `number` in the cards, or null when it has no missing ratings.
  const GroupMissingRatings* group(int number) const {
    if (number < 1 || number > static_cast<int>(groups.size())) return nullptr;
    const auto& entry = groups[static_cast<std::size_t>(number - 1)];
    return entry ? &*entry : nullptr;
  }
  bool anyGroup() const {
    for (const auto& entry : groups)
      if (entry) return true;
    return false;
  }
};

}  // namespace kolvan
