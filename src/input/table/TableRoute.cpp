#include "input/table/TableRoute.h"

#include <optional>

#include "input/table/GroupChecks.h"
#include "input/table/IncompletePersons.h"
#include "input/table/MissingRatings.h"
#include "input/table/StudyGroups.h"
#include "input/table/StudyLayout.h"
#include "input/table/TableFile.h"

namespace kolvan::table {

namespace {

// Under --missing impute: the groups with missing ratings, their persons with
// too few ratings dropped; which of them are left out, and why (empty: kept).
struct ImputedGroups {
  std::vector<bool> hasMissingRatings;  // per group of the table
  std::vector<std::string> exclusions;  // per group of the table
};

// Throws TableProblemsError when an option of the request cannot be used
// with the groups that have missing ratings.
ImputedGroups prepareImputation(std::vector<StudyGroup>& groups, const DataTable& ratings,
                                const StudyLayout& layout, const TableRequest& request) {
  ImputedGroups imputed{std::vector<bool>(groups.size(), false),
                        std::vector<std::string>(groups.size())};
  std::vector<std::string> identifiers;
  for (std::size_t g = 0; g < groups.size(); ++g)
    if (groups[g].hasGrid() && hasMissingRatings(groups[g], ratings, layout)) {
      imputed.hasMissingRatings[g] = true;
      identifiers.push_back(groups[g].identifier);
    }
  // Nothing else is worth reporting on options that cannot be used.
  ProblemList refusals;
  refuseOptionsWithMissingRatings(identifiers, request, refusals);
  if (!refusals.empty()) throw TableProblemsError(refusals);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (!imputed.hasMissingRatings[g]) continue;
    StudyGroup& group = groups[g];
    const PersonSelection selection =
        selectEstimablePersons(observedRatingsOf(group, ratings, layout), request.minimumRatings);
    for (const PersonRemoval& removal : selection.removedPersons)
      group.dropped[static_cast<std::size_t>(removal.person - 1)] = true;
    if (selection.leavesTooFew()) imputed.exclusions[g] = exclusionReason(group.keptCount());
  }
  return imputed;
}

// The identity of a group left out: every person as read, none analysed.
GroupIdentity excludedIdentity(const StudyGroup& group, const std::string& reason) {
  GroupIdentity identity{group.identifier, {}, reason};
  for (std::size_t i = 0; i < group.size(); ++i)
    identity.persons.push_back({group.persons[i], static_cast<int>(i) + 1, 0});
  return identity;
}

}  // namespace

CardDeck buildCardDeck(const TableRequest& request, const DataTable& ratings,
                       const DataTable* persons) {
  ProblemList problems;
  const StudyLayout layout = resolveStudyLayout(request, ratings, persons, problems);
  // Without its columns nothing in the rows can be checked.
  if (!problems.empty()) throw TableProblemsError(problems);
  std::vector<StudyGroup> groups = gatherGroups(ratings, persons, layout, problems);
  TableNotes notes = notesOf(ratings, persons, layout, groups);
  for (const std::string& warning : notes.warnings) problems.addWarning(warning);
  if (request.dropIncomplete)
    for (StudyGroup& group : groups)
      if (group.hasGrid())
        group.dropped = personsToDrop(gapsOf(group, ratings, persons, layout, request.selfRatings));
  if (!request.imputeMissing) {
    checkGroups(groups, ratings, persons, layout, request, problems);
    if (!problems.empty()) throw TableProblemsError(problems);
    CardDeck deck = writeCardDeck(groups, ratings, persons, layout, request);
    deck.notes = std::move(notes);
    return deck;
  }

  const ImputedGroups imputed = prepareImputation(groups, ratings, layout, request);
  std::vector<StudyGroup> analysed;
  for (std::size_t g = 0; g < groups.size(); ++g)
    if (imputed.exclusions[g].empty()) analysed.push_back(groups[g]);
  if (analysed.empty() && !groups.empty()) {
    for (std::size_t g = 0; g < groups.size(); ++g)
      problems.add({ratings.sourceName(), 0, 0, "",
                    "group '" + groups[g].identifier + "' is left out: " + imputed.exclusions[g]});
    problems.add({ratings.sourceName(), 0, 0, "", "no group is left to analyse"});
  } else {
    checkGroups(analysed, ratings, persons, layout, request, problems);
  }
  if (!problems.empty()) throw TableProblemsError(problems);

  CardDeck deck = writeCardDeck(analysed, ratings, persons, layout, request);
  deck.notes = std::move(notes);
  deck.missingRatings.minimumRatings = request.minimumRatings;
  std::vector<GroupIdentity> identities;
  std::size_t next = 0;  // the next group of the cards
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (!imputed.exclusions[g].empty()) {
      identities.push_back(excludedIdentity(groups[g], imputed.exclusions[g]));
      continue;
    }
    identities.push_back(std::move(deck.groups[next++]));
    deck.missingRatings.groups.push_back(
        imputed.hasMissingRatings[g]
            ? std::optional<GroupMissingRatings>(missingRatingsOf(groups[g], ratings, layout))
            : std::nullopt);
  }
  deck.groups = std::move(identities);
  return deck;
}

CardDeck buildCardDeck(const TableRequest& request) {
  const DataTable ratings = readRatingsTable(request);
  std::optional<DataTable> persons;
  if (request.hasPersons()) persons.emplace(readPersonsTable(request));
  return buildCardDeck(request, ratings, persons ? &*persons : nullptr);
}

}  // namespace kolvan::table
