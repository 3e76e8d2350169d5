/*
 * Decides which persons stay in the analysis when ratings are missing, and records a reason for
 * each variable and person. selectEstimablePersons first prunes each variable separately, then
 * passes all the status lists to formJointSet, which intersects them and prunes again across the
 * variables. Both stages use hasTooFewRatings with a presence vector, so a rating counts only
 * while both persons are still in. The finished lists are then condensed into kept and removed
 * persons, so that step must come last.
 */
#include "model/PersonPruning.h"

#include <algorithm>

namespace kolvan {
namespace {

using StatusList = std::vector<PersonStatus>;  // index person - 1

// True when person's row or column holds fewer than minimum observed ratings
// of the variable among the persons still present.
bool hasTooFewRatings(const ObservedRatings& ratings, int variable,
                      const std::vector<bool>& present, int person, int minimum) {
  int given = 0;
  int received = 0;
  for (int other = 1; other <= ratings.persons(); ++other) {
    if (!present[static_cast<std::size_t>(other - 1)]) continue;
    // The person's own cell needs no skip, because observed is false on the diagonal.
    given += ratings.observed(variable, person, other) ? 1 : 0;
    received += ratings.observed(variable, other, person) ? 1 : 0;
  }
  return given < minimum || received < minimum;
}

// One variable's own pruning.
StatusList prunePersons(const ObservedRatings& ratings, int variable, int minimum) {
  const int n = ratings.persons();
  StatusList status(static_cast<std::size_t>(n), PersonStatus::kept);
  const std::vector<bool> everyone(static_cast<std::size_t>(n), true);
  // Tested once against the full group with a minimum of 1, so this label marks only an empty row
  // or column in the data. A person who loses their last ratings through later removals gets
  // tooFewRatings instead.
  for (int p = 1; p <= n; ++p)
    if (hasTooFewRatings(ratings, variable, everyone, p, 1))
      status[static_cast<std::size_t>(p - 1)] = PersonStatus::notActorAndPartner;
  for (;;) {
    // A snapshot for the whole round, so the order of persons has no effect on who is found short.
    // With minimum 2, if person 3 rates only 1 and 4, and 4 goes in this round, 3 drops to one
    // rating and goes in the next.
    std::vector<bool> present(static_cast<std::size_t>(n));
    for (int p = 1; p <= n; ++p)
      present[static_cast<std::size_t>(p - 1)] =
          status[static_cast<std::size_t>(p - 1)] == PersonStatus::kept;
    bool removed = false;
    for (int p = 1; p <= n; ++p)
      if (present[static_cast<std::size_t>(p - 1)] &&
          hasTooFewRatings(ratings, variable, present, p, minimum)) {
        status[static_cast<std::size_t>(p - 1)] = PersonStatus::tooFewRatings;
        removed = true;
      }
    // Each further round has removed somebody, so the loop ends after at most n + 1 rounds.
    if (!removed) return status;
  }
}

// The persons every variable keeps, then the same rule over all variables on
// that set until nobody is short.
void formJointSet(const ObservedRatings& ratings, int minimum, std::vector<StatusList>& status) {
  const int n = ratings.persons();
  std::vector<bool> joint(static_cast<std::size_t>(n), true);
  for (const StatusList& own : status)
    for (int p = 1; p <= n; ++p)
      if (own[static_cast<std::size_t>(p - 1)] != PersonStatus::kept)
        joint[static_cast<std::size_t>(p - 1)] = false;
  for (;;) {
    std::vector<bool> shortNow(static_cast<std::size_t>(n), false);
    bool anyShort = false;
    for (int v = 1; v <= ratings.variables(); ++v)
      for (int p = 1; p <= n; ++p) {
        const auto person = static_cast<std::size_t>(p - 1);
        if (joint[person] && hasTooFewRatings(ratings, v, joint, p, minimum)) {
          // Overwrites only kept, since a person still in joint was kept by every variable. joint
          // stays unchanged until all variables are checked, so somebody short in two variables
          // gets this label in both.
          status[static_cast<std::size_t>(v - 1)][person] = PersonStatus::tooFewRatingsInJointSet;
          shortNow[person] = true;
          anyShort = true;
        }
      }
    if (!anyShort) break;
    for (std::size_t person = 0; person < joint.size(); ++person)
      if (shortNow[person]) joint[person] = false;
  }
  // Runs after the rounds, when joint is final; labels that already give a variable's own reason
  // stay.
  for (StatusList& own : status)
    for (std::size_t person = 0; person < joint.size(); ++person)
      if (!joint[person] && own[person] == PersonStatus::kept)
        own[person] = PersonStatus::removedForOtherVariable;
}

}  // namespace

PersonSelection selectEstimablePersons(const ObservedRatings& ratings, int minimumRatings) {
  const int minimum = std::max(minimumRatings, 1);
  PersonSelection selection;
  for (int v = 1; v <= ratings.variables(); ++v)
    selection.personStatus.push_back(prunePersons(ratings, v, minimum));
  formJointSet(ratings, minimum, selection.personStatus);
  // A removed person is listed with the first variable that removed them on its
  // own account; there is always one, removedForOtherVariable never stands alone.
  for (int p = 1; p <= ratings.persons(); ++p) {
    const auto person = static_cast<std::size_t>(p - 1);
    int removingVariable = 0;
    // Counts down so that the lowest variable is written last: with kept, tooFewRatings,
    // tooFewRatings it is set to 3, then to 2. The decrement inside the condition lets the
    // unsigned index stop after 0.
    for (std::size_t v = selection.personStatus.size(); v-- > 0;) {
      const PersonStatus status = selection.personStatus[v][person];
      if (status != PersonStatus::kept && status != PersonStatus::removedForOtherVariable)
        removingVariable = static_cast<int>(v + 1);
    }
    if (removingVariable == 0)
      selection.keptPersons.push_back(p);
    else
      selection.removedPersons.push_back(
          {p, removingVariable,
           selection.personStatus[static_cast<std::size_t>(removingVariable - 1)][person]});
  }
  return selection;
}

}  // namespace kolvan
