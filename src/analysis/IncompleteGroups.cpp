/*
 * Completes a group that lacks ratings, self ratings or personality values, and reports on the
 * listing what was missing. For ratings, the observed cells go to the estimator in double
 * precision; its imputed cells are written back into the group's scores, the score means are
 * formed again, and the components return in single precision. Missing self ratings and
 * personality values are instead replaced by the mean of the persons who have one. The listing
 * lines are drawn from the record of missing values, not from the scores, so filling the data does
 * not change the counts.
 */
#include "analysis/IncompleteGroups.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "estimation/IncompleteGroup.h"
#include "estimation/PersonValueMoments.h"
#include "input/ScoreMeans.h"
#include "layout/Printer.h"
#include "model/FatalError.h"

namespace kolvan {

namespace {

const Layout kImputedCells("(/,12X,'MISSING RATINGS:',I5,' OF',I5,' CELLS IMPUTED')");
const Layout kRemovedHeading("(12X,'PERSONS REMOVED FOR TOO FEW RATINGS:')");
const Layout kRemovedPerson("(15X,A)");
const Layout kRuleOfThumb(
    "(12X,'WARNING: MORE MISSING CELLS THAN ADVISED FOR',I3,' PERSONS (AT MOST',I4,')')");
const Layout kFallback(
    "(12X,'THE IMPUTATION DID NOT SETTLE IN 100 PASSES:',/,12X,"
    "'CELLS FILLED ONCE FROM THE OBSERVED MEANS')");
// The counts of persons with a self rating or a personality value; the first line of the
// lines of a group opens with a blank line.
const Layout kSelfRatingCount("(12X,'SELF RATINGS OF ',A10,':',I4,' OF',I4,' PERSONS')");
const Layout kFirstSelfRatingCount(
    "(/,12X,'SELF RATINGS OF ',A10,':',I4,' OF',I4,' PERSONS')");
const Layout kPersonalityCount("(12X,'PERSONALITY VALUES OF ',A10,':',I4,' OF',I4,' PERSONS')");
const Layout kFirstPersonalityCount(
    "(/,12X,'PERSONALITY VALUES OF ',A10,':',I4,' OF',I4,' PERSONS')");
const Layout kNotEstimated(
    "(/,6X,'GROUP',I4,' CANNOT BE ESTIMATED WITH ITS MISSING RATINGS:',/,10X,A)");

// Makes one table per variable, in variable order. Missing cells and the diagonal, which holds
// self ratings, are not assigned, so they stay as a new RatingTable leaves them and no placeholder
// score enters the estimation.
std::vector<RatingTable> observedRatings(const GroupMissingRatings& missing,
                                         const RoundRobinData& data) {
  std::vector<RatingTable> tables;
  for (int v = 1; v <= data.variables; ++v) {
    RatingTable& table = tables.emplace_back(data.persons);
    for (int i = 1; i <= data.persons; ++i)
      for (int j = 1; j <= data.persons; ++j)
        if (i != j && !missing.isMissing(v, i, j)) table(i, j) = double(data.scores(i, j, v));
  }
  return tables;
}

}  // namespace

GroupComponents singlePrecisionComponents(const IncompleteGroupComponents& estimated,
                                          int variables) {
  GroupComponents components;
  for (int u = 1; u <= variables; ++u) {
    // These four matrices are filled for v <= u only: with two variables, (1,1), (2,1) and (2,2)
    // are set and (1,2) is not. A reader must put the larger index first.
    for (int v = 1; v <= u; ++v) {
      components.actorActor(u, v) = static_cast<float>(estimated.actorActor(u, v));
      components.partnerPartner(u, v) = static_cast<float>(estimated.partnerPartner(u, v));
      components.relationship(u, v) = static_cast<float>(estimated.relationshipIntra(u, v));
      components.dyadicReciprocity(u, v) = static_cast<float>(estimated.relationshipInter(u, v));
    }
    // The actor-partner matrix needs the full square, since the actor effect of u with the partner
    // effect of v is another quantity than the reverse. The diagonal copy below relies on this row
    // being filled.
    for (int v = 1; v <= variables; ++v)
      components.actorPartner(u, v) = static_cast<float>(estimated.actorPartner(u, v));
    components.diagonalActorPartner(u) = components.actorPartner(u, u);
  }
  return components;
}

ImputedGroupEstimates imputeGroup(const GroupMissingRatings& missing, int minimumRatings,
                                  int groupNumber, const GroupSizeFactors& factors,
                                  RoundRobinData& data) {
  // A mismatch is an error in the program, not in the input, hence a logic_error and not a fatal
  // listing message. The loops below index the missing cells by the sizes of the data.
  if (missing.persons() != data.persons || missing.variables() != data.variables)
    throw std::logic_error("the missing cells of a group do not match its data");
  IncompleteGroupEstimate estimate;
  try {
    // The observed ratings are copied out before any score is overwritten, so imputed values
    // cannot feed back into the estimate.
    estimate = estimateIncompleteGroup(observedRatings(missing, data), minimumRatings);
  } catch (const IncompleteGroupError& error) {
    // Turns the estimator's refusal into a fatal error that names the group and gives the reason
    // in capitals like the rest of the listing. Other exceptions pass through unchanged.
    throw FatalError(kNotEstimated, {groupNumber, upperCase(error.what())});
  }
  // The table route kept only persons the estimator keeps.
  if (estimate.excluded || !estimate.removedPersons.empty())
    throw std::logic_error("the estimator removed a person the table route kept");
  // Writes back the missing cells alone: observed scores keep their exact values and the diagonal
  // is left to fillMissingPersonValues. Variables count from 1 here but from 0 in the estimate's
  // vector.
  for (int v = 1; v <= data.variables; ++v) {
    const ImputedVariable& variable = estimate.variables[static_cast<std::size_t>(v - 1)];
    for (int i = 1; i <= data.persons; ++i)
      for (int j = 1; j <= data.persons; ++j)
        if (i != j && missing.isMissing(v, i, j))
          data.scores(i, j, v) = static_cast<float>(variable.ratings(i, j));
  }
  // Must follow the write-back, so that the means are taken over the completed scores.
  formScoreMeans(factors, data);
  return {singlePrecisionComponents(estimate.components, data.variables), estimate.usedFallback()};
}

// From 9 persons on, the limit is a fifth of the off-diagonal cells, rounded down: 9 persons have
// 72 cells, so 14. The listed sizes are stricter than that formula, which would give 11 instead of
// 8 for 8 persons. Below 4 persons one imputed cell already exceeds the limit.
int mostAdvisedMissingCells(int persons) {
  switch (persons) {
    case 4: return 1;
    case 5: return 2;
    case 6: return 4;
    case 7: return 6;
    case 8: return 8;
    default: return persons < 4 ? 0 : persons * (persons - 1) / 5;
  }
}

void printMissingRatingsLines(Printer& listing, const GroupMissingRatings& missing,
                              bool usedFallback, const SetupTables& tables) {
  const int n = missing.persons();
  if (missing.missesRatings) {
    const int cells = missing.record.imputedCells;
    // Self ratings are not counted as cells: 6 persons have 6 * 5 = 30.
    listing.print(kImputedCells, {cells, n * (n - 1)});
    if (!missing.removedPersonsShown.empty()) {
      listing.print(kRemovedHeading);
      for (const std::string& person : missing.removedPersonsShown)
        listing.print(kRemovedPerson, {person});
    }
    // Reaching the limit is still accepted: with 6 persons, 4 imputed cells print no warning and 5
    // do.
    if (cells > mostAdvisedMissingCells(n))
      listing.print(kRuleOfThumb, {n, mostAdvisedMissingCells(n)});
    if (usedFallback) listing.print(kFallback);
  }
  // The imputed-cells line already opens with a blank line, so the count lines need their own only
  // when no ratings are missing. The flag carries over from the self ratings to the personality
  // values, which gives one blank line for both.
  bool first = !missing.missesRatings;
  const auto count = [&](const Layout& firstLine, const Layout& line, const std::string& name,
                         int present) {
    listing.print(first ? firstLine : line, {name, present, n});
    first = false;
  };
  // Once one variable has a gap, the counts of all variables are listed, including those that are
  // complete.
  if (missing.selfRatings.hasGaps())
    for (int v = 1; v <= missing.selfRatings.variables(); ++v)
      count(kFirstSelfRatingCount, kSelfRatingCount, tables.dyadicNames(v),
            missing.selfRatings.presentCount(v));
  if (missing.personalityValues.hasGaps())
    for (int q = 1; q <= missing.personalityValues.variables(); ++q)
      count(kFirstPersonalityCount, kPersonalityCount, tables.personalityNames(q),
            missing.personalityValues.presentCount(q));
}

namespace {

// The mean of the values a person has; empty when nobody has one.
template <typename ValueOf>
std::optional<float> meanOfPresentValues(const PersonValueFlags& flags, int variable,
                                         ValueOf value) {
  // The value is read only for persons flagged as having one, so whatever stands in the data for
  // the others cannot shift the mean. The mean is formed in double precision and narrowed at the
  // end.
  PersonColumn column;
  for (int i = 1; i <= flags.persons(); ++i)
    column.push_back(flags.present(i, variable) ? std::optional<double>(value(i))
                                                : std::nullopt);
  const std::optional<double> mean = meanOfPresent(column);
  if (!mean) return std::nullopt;
  return static_cast<float>(*mean);
}

}  // namespace

// Self ratings lie on the diagonal of the scores, personality values in a table of their own. Each
// variable's mean is taken before its gaps are filled: with values 4, missing and 6, the gap
// becomes 5 and the mean stays 5.
void fillMissingPersonValues(const GroupMissingRatings& missing, RoundRobinData& data) {
  const PersonValueFlags& self = missing.selfRatings;
  for (int v = 1; v <= self.variables(); ++v) {
    const auto mean =
        meanOfPresentValues(self, v, [&data, v](int i) { return double(data.scores(i, i, v)); });
    // With no value present there is no mean to use, and the variable's entries are left as they
    // were.
    if (!mean) continue;
    for (int i = 1; i <= self.persons(); ++i)
      if (!self.present(i, v)) data.scores(i, i, v) = *mean;
  }
  const PersonValueFlags& personality = missing.personalityValues;
  for (int q = 1; q <= personality.variables(); ++q) {
    const auto mean = meanOfPresentValues(
        personality, q, [&data, q](int i) { return double(data.personality(i, q)); });
    if (!mean) continue;
    for (int i = 1; i <= personality.persons(); ++i)
      if (!personality.present(i, q)) data.personality(i, q) = *mean;
  }
}

}  // namespace kolvan
