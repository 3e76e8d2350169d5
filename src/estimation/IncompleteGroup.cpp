/*
 * Estimates the components of a group in which some ratings are absent. The input is checked,
 * persons with too few ratings are dropped for all variables together, and each variable's table
 * is cut to the kept persons and passed to imputeAndEstimate. The resulting effects and the dyads
 * observed in both directions then give the components of each pair of variables. Unusable input
 * throws, whereas a group left too small is returned as excluded.
 */
#include "estimation/IncompleteGroup.h"

#include <cmath>
#include <cstddef>
#include <utility>

namespace kolvan {
namespace {

// The diagonal counts as unrated even if it holds a value, so self ratings affect neither the
// selection nor the finiteness check.
bool isRated(const RatingTable& table, int actor, int partner) {
  return actor != partner && table(actor, partner).has_value();
}

ObservedRatings observedRatingsOf(const std::vector<RatingTable>& ratings) {
  // Needs at least one table, and tables of equal size; checkInput has established both.
  const int n = ratings.front().size();
  ObservedRatings observed(n, static_cast<int>(ratings.size()));
  for (int v = 1; v <= observed.variables(); ++v)
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j)
        if (isRated(ratings[static_cast<std::size_t>(v - 1)], i, j))
          observed.setObserved(v, i, j, true);
  return observed;
}

// The table of one variable restricted to the kept persons, in their order.
RatingTable keptTable(const RatingTable& table, const std::vector<int>& kept) {
  // The kept list holds person numbers from 1. With persons 1, 3 and 4 kept, cell (2, 3) of the
  // new table takes the rating of person 3 for person 4. The diagonal stays as constructed.
  const int size = static_cast<int>(kept.size());
  RatingTable restricted(size);
  for (int i = 1; i <= size; ++i)
    for (int j = 1; j <= size; ++j)
      if (i != j)
        restricted(i, j) =
            table(kept[static_cast<std::size_t>(i - 1)], kept[static_cast<std::size_t>(j - 1)]);
  return restricted;
}

// Per variable, for the dyads i < j of the kept persons observed in both
// directions: e = (c_ij + c_ji)/2 and d = c_ij - c_ji, row by row.
struct DyadTerms {
  // The three vectors share one index, and that index means the same dyad for every variable,
  // because all variables use the same kept persons.
  std::vector<bool> observed;
  std::vector<double> sums;         // e
  std::vector<double> differences;  // d
};

DyadTerms dyadTerms(const ImputedVariable& variable) {
  const int n = variable.relationshipEffects.size();
  DyadTerms terms;
  // For n = 4 the dyads are (1,2), (1,3), (1,4), (2,3), (2,4), (3,4). Effects of 3 and 1 in the
  // two directions give e = 2 and d = 2.
  for (int i = 1; i <= n; ++i)
    for (int j = i + 1; j <= n; ++j) {
      const std::optional<double>& there = variable.relationshipEffects(i, j);
      const std::optional<double>& back = variable.relationshipEffects(j, i);
      const bool both = there.has_value() && back.has_value();
      // A dyad lacking a direction still takes a place, with zeros, so that positions stay aligned
      // between variables.
      terms.observed.push_back(both);
      terms.sums.push_back(both ? (*there + *back) / 2.0 : 0.0);
      terms.differences.push_back(both ? *there - *back : 0.0);
    }
  return terms;
}

// The right vector must be at least as long as the left, whose length sets the loop.
double crossProductSum(const std::vector<double>& left, const std::vector<double>& right) {
  double sum = 0.0;
  for (std::size_t p = 0; p < left.size(); ++p) sum += left[p] * right[p];
  return sum;
}

// Fills the components of the pair (u, v), u >= v, from 1.
void estimatePair(const std::vector<ImputedVariable>& variables,
                  const std::vector<DyadTerms>& dyads, int u, int v,
                  IncompleteGroupComponents& components) {
  const ImputedVariable& first = variables[static_cast<std::size_t>(u - 1)];
  const ImputedVariable& second = variables[static_cast<std::size_t>(v - 1)];
  // The number of kept persons, not the size of the group as entered.
  const double n = static_cast<double>(first.actorEffects.size());
  const double k = n * (n - 2.0);
  const double actorActor = crossProductSum(first.actorEffects, second.actorEffects) / (n - 1.0);
  const double actorPartner =
      crossProductSum(first.actorEffects, second.partnerEffects) / (n - 1.0);
  const double partnerActor =
      crossProductSum(first.partnerEffects, second.actorEffects) / (n - 1.0);
  const double partnerPartner =
      crossProductSum(first.partnerEffects, second.partnerEffects) / (n - 1.0);

  const DyadTerms& firstDyads = dyads[static_cast<std::size_t>(u - 1)];
  const DyadTerms& secondDyads = dyads[static_cast<std::size_t>(v - 1)];
  double sumProducts = 0.0;
  double differenceProducts = 0.0;
  for (std::size_t dyad = 0; dyad < firstDyads.observed.size(); ++dyad) {
    // A dyad contributes if both variables have it in both directions; one that is complete for u
    // alone is skipped.
    if (!firstDyads.observed[dyad] || !secondDyads.observed[dyad]) continue;
    sumProducts += firstDyads.sums[dyad] * secondDyads.sums[dyad];
    differenceProducts += firstDyads.differences[dyad] * secondDyads.differences[dyad];
  }
  // Both ordered pairs of a dyad: twice e_u e_v, twice d_u d_v / 2.
  const double betweenDyads = 2.0 * sumProducts / ((n - 1.0) * (n - 2.0) / 2.0 - 1.0);
  // Both divisors depend on n alone, not on how many dyads were skipped. For n = 5 they are 4 * 3
  // / 2 - 1 = 5 and 4 * 3 = 12. For n = 3 the first would be 0, so at least 4 persons are needed.
  const double withinDyads = differenceProducts / ((n - 1.0) * (n - 2.0));
  // Half the sum and half the difference separate the two directions: 6 between and 2 within give
  // a relationship of 4 and a reciprocity of 2.
  const double relationship = (betweenDyads + withinDyads) / 2.0;
  const double reciprocity = (betweenDyads - withinDyads) / 2.0;

  // Removes the share of relationship variation that is contained in the effects. With n = 5, k =
  // 15, relationship 4 and reciprocity 2, the corrections are 18/15 = 1.2 for the variances and
  // 12/15 = 0.8 for the actor-partner terms. Nothing clamps the result, so a variance can come out
  // negative.
  const double varianceCorrection = relationship * (n - 1.0) / k + reciprocity / k;
  const double covarianceCorrection = reciprocity * (n - 1.0) / k + relationship / k;
  components.actorActor(u, v) = actorActor - varianceCorrection;
  components.partnerPartner(u, v) = partnerPartner - varianceCorrection;
  components.actorPartner(u, v) = actorPartner - covarianceCorrection;
  // When u equals v this rewrites the same cell with an equal value. The other four tables are
  // filled for u >= v, leaving the upper triangle as constructed.
  components.actorPartner(v, u) = partnerActor - covarianceCorrection;
  components.relationshipIntra(u, v) = relationship;
  components.relationshipInter(u, v) = reciprocity;
}

void checkInput(const std::vector<RatingTable>& ratings, int minimumRatings) {
  const int variables = static_cast<int>(ratings.size());
  // Comes first because reading the front of an empty vector is undefined.
  if (variables < 1 || variables > kMaxIncompleteGroupVariables)
    throw IncompleteGroupError("a group needs 1 to " +
                               std::to_string(kMaxIncompleteGroupVariables) +
                               " dyadic variables, not " + std::to_string(variables));
  const int n = ratings.front().size();
  if (n > kMaxIncompleteGroupPersons)
    throw IncompleteGroupError("a group holds at most " +
                               std::to_string(kMaxIncompleteGroupPersons) + " persons, not " +
                               std::to_string(n));
  if (minimumRatings < 1)
    throw IncompleteGroupError(
        "the minimum number of ratings per row and column must be at "
        "least 1, not " +
        std::to_string(minimumRatings));
  for (int v = 1; v <= variables; ++v) {
    const RatingTable& table = ratings[static_cast<std::size_t>(v - 1)];
    // The size must match before the loops below index the table up to n.
    if (table.size() != n)
      throw IncompleteGroupError("variable " + std::to_string(v) + " has " +
                                 std::to_string(table.size()) + " persons, variable 1 has " +
                                 std::to_string(n));
    // Absent ratings are accepted here; infinities and NaN among the present ones are rejected.
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j)
        if (isRated(table, i, j) && !std::isfinite(*table(i, j)))
          throw IncompleteGroupError("variable " + std::to_string(v) + ": the rating of person " +
                                     std::to_string(i) + " for person " + std::to_string(j) +
                                     " is not a finite number");
  }
}

bool isFinite(const SquareTable<double>& table) {
  for (int r = 1; r <= table.size(); ++r)
    for (int c = 1; c <= table.size(); ++c)
      if (!std::isfinite(table(r, c))) return false;
  return true;
}

}  // namespace

// An excluded group has no variables stored, so it reports 0.
int IncompleteGroupEstimate::imputedCells() const {
  int cells = 0;
  for (const ImputedVariable& variable : variables) cells += variable.imputedCells;
  return cells;
}

bool IncompleteGroupEstimate::usedFallback() const {
  for (const ImputedVariable& variable : variables)
    if (variable.usedFallback) return true;
  return false;
}

IncompleteGroupEstimate estimateIncompleteGroup(const std::vector<RatingTable>& ratings,
                                                int minimumRatings) {
  checkInput(ratings, minimumRatings);
  IncompleteGroupEstimate estimate;
  estimate.persons = ratings.front().size();
  estimate.minimumRatings = minimumRatings;

  // The selection sees the ratings of all variables at once and yields one list of kept persons.
  PersonSelection selection = selectEstimablePersons(observedRatingsOf(ratings), minimumRatings);
  estimate.personStatus = std::move(selection.personStatus);
  estimate.keptPersons = std::move(selection.keptPersons);
  estimate.removedPersons = std::move(selection.removedPersons);

  const int kept = static_cast<int>(estimate.keptPersons.size());
  // Not an error: the caller gets the person lists and the reason, with variables and components
  // left unfilled.
  if (kept < kSmallestEstimatedGroup) {
    estimate.excluded = true;
    estimate.exclusionReason = std::to_string(kept) + (kept == 1 ? " person is" : " persons are") +
                               " left with enough ratings; a group needs at least " +
                               std::to_string(kSmallestEstimatedGroup);
    return estimate;
  }

  std::vector<DyadTerms> dyads;
  for (const RatingTable& table : ratings) {
    estimate.variables.push_back(imputeAndEstimate(keptTable(table, estimate.keptPersons)));
    // Added in step with the variables, so that one index reaches both in estimatePair.
    dyads.push_back(dyadTerms(estimate.variables.back()));
  }
  const int variableCount = static_cast<int>(ratings.size());
  IncompleteGroupComponents& components = estimate.components;
  // The tables need their size before estimatePair writes to them.
  for (SquareTable<double>* matrix :
       {&components.actorActor, &components.partnerPartner, &components.actorPartner,
        &components.relationshipIntra, &components.relationshipInter})
    *matrix = SquareTable<double>(variableCount);
  for (int u = 1; u <= variableCount; ++u)
    for (int v = 1; v <= u; ++v) estimatePair(estimate.variables, dyads, u, v, components);

  // Finite ratings can still overflow: effects near 1e200 have products near 1e400, beyond the
  // range of a double. NaN from subtracting infinities is caught as well.
  for (const SquareTable<double>* matrix :
       {&components.actorActor, &components.partnerPartner, &components.actorPartner,
        &components.relationshipIntra, &components.relationshipInter})
    if (!isFinite(*matrix))
      throw IncompleteGroupError("the ratings are too large in magnitude: the components overflow");
  return estimate;
}

}  // namespace kolvan
