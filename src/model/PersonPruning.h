#pragma once
// Which persons of a round robin with missing ratings can be estimated. The
// one rule for it: the table route drops the persons it removes, and the
// estimator of incomplete groups applies it to the ratings it is given.
//
// Each variable is pruned on its own:
//  - a person with no observed rating in their row (never rates) or in their
//    column (never rated) is removed as notActorAndPartner;
//  - then, repeatedly, every person whose row or column holds fewer than
//    minimumRatings observed ratings among the persons still there is removed as
//    tooFewRatings, all persons found short in a round together, until a round
//    removes nobody.
// The group is estimated on the persons every variable keeps; in a variable
// that kept them, the others are marked removedForOtherVariable. Because that
// can leave a row or column of some variable short again, the same rule is
// applied once more to the joint set over all variables until nobody is short
// (tooFewRatingsInJointSet in the variable where the person was short,
// removedForOtherVariable in the others). So every row and column of every
// variable holds at least minimumRatings >= 1 observed ratings among the kept
// persons.
// Removing persons only lowers the counts of the others, so the kept set is the
// largest set of persons in which every row and column of every variable holds
// the minimum, whatever the order of removal; the rounds only decide the labels.
// Applied to the kept persons alone the rule removes nobody.
#include <cstddef>
#include <vector>

#include "model/RatingFlags.h"

namespace kolvan {

// A group left with fewer persons is not estimated.
inline constexpr int kSmallestEstimatedGroup = 4;

enum class PersonStatus : unsigned char {
  kept,
  notActorAndPartner,       // never rates or never rated in the variable
  tooFewRatings,            // row or column below the minimum in the variable's own pruning
  removedForOtherVariable,  // kept by this variable, removed because of another one
  tooFewRatingsInJointSet,  // row or column below the minimum once the joint set was formed
};

struct PersonRemoval {
  int person = 0;    // number in the input, from 1
  int variable = 0;  // the first variable, from 1, whose ratings removed the person
  PersonStatus reason = PersonStatus::kept;
};

// Which off-diagonal ratings of a group are observed, per variable; persons and
// variables from 1. The diagonal never counts as observed.
class ObservedRatings {
 public:
  ObservedRatings(int persons, int variables) : cells_(persons, variables) {}

  int persons() const { return cells_.persons(); }
  int variables() const { return cells_.variables(); }
  bool observed(int variable, int actor, int partner) const {
    return actor != partner && cells_.at(variable, actor, partner);
  }
  void setObserved(int variable, int actor, int partner, bool observed) {
    cells_.set(variable, actor, partner, observed);
  }

 private:
  RatingFlags cells_;
};

struct PersonSelection {
  // status of every person (index person - 1) for each variable (index v - 1)
  std::vector<std::vector<PersonStatus>> personStatus;
  std::vector<int> keptPersons;               // ascending, from 1
  std::vector<PersonRemoval> removedPersons;  // ascending person number

  bool leavesTooFew() const {
    return static_cast<int>(keptPersons.size()) < kSmallestEstimatedGroup;
  }
};

// The persons to estimate the group on; minimumRatings >= 1 (a smaller value
// counts as 1), at least one variable.
PersonSelection selectEstimablePersons(const ObservedRatings& ratings, int minimumRatings);

}  // namespace kolvan
