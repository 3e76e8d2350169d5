#pragma once
// A group of a table run that is estimated with missing ratings, as its
// source hands it to the analysis with the group's data: which cells of the
// kept persons are missing (the scores hold a placeholder there), and the
// record of the group as read. Groups of cards are complete.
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

  // Observed ratings each person needs per row and per column of each variable.
  int minimumRatings = 1;
  // Every person as read, the removed persons' labels and the count of
  // imputed cells; the analysis sets usedFallback.
  MissingRatingsRecord record;
  // The removed persons' labels as the listing shows them (every byte printable).
  std::vector<std::string> removedPersonsShown;

 private:
  RatingFlags missing_;
};

}  // namespace kolvan
