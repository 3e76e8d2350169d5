#pragma once
// A group of a table run that is estimated with missing values, as its
// source hands it to the analysis with the group's data: which cells of the
// kept persons are missing (the scores hold a placeholder there), which self
// ratings and personality values they lack, and the record of the group as
// read. Groups of cards are complete.
#include <cstddef>
#include <string>
#include <vector>

#include "model/RatingFlags.h"
#include "model/Results.h"

namespace kolvan {

// Self ratings and personality values with gaps are used where present: a
// group needs this many persons with each such value, and with each two of
// them, for their means and covariances.
inline constexpr int kSmallestPersonValueCount = 3;

// Which person-level values (self ratings or personality values) of a group
// are there, per person as analysed and variable, both from 1. Without
// persons (the default) the group has no values of the kind.
class PersonValueFlags {
 public:
  PersonValueFlags() = default;
  PersonValueFlags(int persons, int variables)
      : persons_(persons),
        variables_(variables),
        present_(static_cast<std::size_t>(persons) * static_cast<std::size_t>(variables), true) {}

  int persons() const { return persons_; }
  int variables() const { return variables_; }
  bool present(int person, int variable) const { return present_[index(person, variable)]; }
  void setMissing(int person, int variable) { present_[index(person, variable)] = false; }
  // How many persons have the value of the variable.
  int presentCount(int variable) const {
    int count = 0;
    for (int person = 1; person <= persons_; ++person) count += present(person, variable);
    return count;
  }
  // Some person lacks some value.
  bool hasGaps() const {
    for (const bool there : present_)
      if (!there) return true;
    return false;
  }

 private:
  std::size_t index(int person, int variable) const {
    return static_cast<std::size_t>(person - 1) * static_cast<std::size_t>(variables_) +
           static_cast<std::size_t>(variable - 1);
  }

  int persons_ = 0;
  int variables_ = 0;
  std::vector<bool> present_;
};

// One group with missing values, its kept persons numbered 1..persons as the
// analysis numbers them (the data order without the removed persons): missing
// ratings, or a dyadic table that is whole but self ratings or personality
// values some persons lack.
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

  // The group missed ratings as read (imputed cells or removed persons, or
  // both); false when only person-level values are missing.
  bool missesRatings = true;
  // Which self ratings (under --self) and personality values the kept persons
  // have; no persons when the run reads none of the kind.
  PersonValueFlags selfRatings;
  PersonValueFlags personalityValues;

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
