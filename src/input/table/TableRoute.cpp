/*
 * Builds a study from tables already read, and the card deck made from such a study. The columns
 * are resolved first, then the groups are gathered, persons to drop are marked, the groups are
 * checked and finally moved into the study. Under imputation, groups left with too few persons are
 * set aside before the checks but still get an identity. The steps share each group's dropped
 * flags, so the marking has to come before the checks and the numbering. Problems collect in one
 * list that is thrown at fixed points, so that one run can report several of them.
 */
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
  // Both vectors get an entry for each group up front, so index g means the same group here and in
  // groups. takeGroups relies on this when it looks up the reasons.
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
  // The first loop only collects, so unusable options are refused before the second loop marks
  // persons as dropped.
  refuseOptionsWithMissingRatings(identifiers, request, refusals);
  if (!refusals.empty()) throw TableProblemsError(refusals);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (!imputed.hasMissingRatings[g]) continue;
    StudyGroup& group = groups[g];
    // removal.person counts from 1 and dropped from 0, so the removal of person 3 sets dropped[2].
    const PersonSelection selection =
        selectEstimablePersons(observedRatingsOf(group, ratings, layout), request.minimumRatings);
    for (const PersonRemoval& removal : selection.removedPersons)
      group.dropped[static_cast<std::size_t>(removal.person - 1)] = true;
    // The reason quotes keptCount(), so it has to be formed after the removals above are marked.
    if (selection.leavesTooFew()) imputed.exclusions[g] = exclusionReason(group.keptCount());
  }
  return imputed;
}

// The identity of a group left out: every person as read, none analysed.
GroupIdentity excludedIdentity(const StudyGroup& group, const std::string& reason) {
  // The last 0 of each person is analysedNumber, which makes dropped() true for all of them, and
  // the reason makes excluded() true.
  GroupIdentity identity{group.identifier, {}, reason};
  for (std::size_t i = 0; i < group.size(); ++i)
    identity.persons.push_back({group.persons[i], static_cast<int>(i) + 1, 0});
  return identity;
}

// Under --missing impute: what the group misses, when it misses ratings or some
// of its persons lack a self rating or a personality value; nothing otherwise.
std::optional<GroupMissingRatings> missingValuesOf(const TableStudy& study,
                                                   const StudyGroup& group, bool missesRatings) {
  PersonValueFlags self, personality;
  if (study.request.selfRatings) self = selfRatingsOf(group, *study.ratings, study.layout);
  if (study.persons) personality = personalityValuesOf(group, *study.persons, study.layout);
  // One gap of the three kinds is enough for a record. A group with all its ratings but a missing
  // self rating still gets one, with missesRatings false.
  if (!missesRatings && !self.hasGaps() && !personality.hasGaps()) return std::nullopt;
  GroupMissingRatings missing = missingRatingsOf(group, *study.ratings, study.layout);
  missing.minimumRatings = study.request.minimumRatings;
  missing.missesRatings = missesRatings;
  // The flags number their variables from 1, while the record's list is filled from its front: the
  // count for variable 1 lands at index 0.
  for (int v = 1; v <= self.variables(); ++v)
    missing.record.personsWithSelfRating.push_back(self.presentCount(v));
  for (int q = 1; q <= personality.variables(); ++q)
    missing.record.personsWithPersonalityValue.push_back(personality.presentCount(q));
  missing.selfRatings = self;
  missing.personalityValues = personality;
  return missing;
}

// The groups of the study and their identities, in the table's order.
void takeGroups(TableStudy& study, std::vector<StudyGroup> groups, const ImputedGroups* imputed) {
  // study.groups and study.missingRatings grow together and share an index. study.identities also
  // takes the groups left out, so its index can run ahead: with the second of three groups left
  // out, the third is identities[2] but groups[1].
  for (std::size_t g = 0; g < groups.size(); ++g) {
    StudyGroup& group = groups[g];
    if (imputed && !imputed->exclusions[g].empty()) {
      study.identities.push_back(excludedIdentity(group, imputed->exclusions[g]));
      continue;
    }
    GroupIdentity identity{group.identifier, {}, {}};
    int analysed = 0;
    // Positions count everyone, analysed numbers only those kept. With the second of three persons
    // dropped, the positions are 1, 2, 3 and the numbers 1, 0, 2.
    for (std::size_t i = 0; i < group.size(); ++i)
      identity.persons.push_back(
          {group.persons[i], static_cast<int>(i) + 1, group.dropped[i] ? 0 : ++analysed});
    study.identities.push_back(std::move(identity));
    std::optional<GroupMissingRatings> missing;
    // Without imputation the entry is pushed empty, which keeps the two lists in step. The group
    // is read here, so this must precede the move below.
    if (imputed) missing = missingValuesOf(study, group, imputed->hasMissingRatings[g]);
    study.missingRatings.push_back(std::move(missing));
    study.groups.push_back(std::move(group));
  }
}

}  // namespace

// The study keeps pointers to ratings and persons and copies neither. Both ways through end in
// takeGroups, and it is reached only when the problem list is empty.
TableStudy decodeStudy(const TableRequest& request, const DataTable& ratings,
                       const DataTable* persons) {
  const int threads = request.threads;
  ProblemList problems;
  TableStudy study;
  study.request = request;
  study.ratings = &ratings;
  study.persons = persons;
  study.layout = resolveStudyLayout(request, ratings, persons, problems);
  // Without its columns nothing in the rows can be checked.
  if (!problems.empty()) throw TableProblemsError(problems);
  const StudyLayout& layout = study.layout;
  for (const std::size_t column : layout.variableColumns)
    study.dyadicNames.push_back(ratings.columnName(column));
  if (persons)
    for (const std::size_t column : layout.personVariableColumns)
      study.personalityNames.push_back(persons->columnName(column));
  std::vector<StudyGroup> groups = gatherGroups(ratings, persons, layout, problems);
  study.notes = notesOf(ratings, persons, layout, groups);
  // The warnings enter the list before the checks, so the list thrown further down holds them
  // beside the errors.
  for (const std::string& warning : study.notes.warnings)
    problems.addWarning(ratings.sourceName() + ": " + warning);
  // The flags are set before either way through is chosen, so checkGroups receives groups with
  // these persons already marked.
  if (request.dropIncomplete)
    for (StudyGroup& group : groups)
      if (group.hasGrid())
        group.dropped = personsToDrop(gapsOf(group, ratings, persons, layout, request.selfRatings));
  if (!request.imputeMissing) {
    checkGroups(groups, ratings, persons, layout, request, problems, threads);
    if (!problems.empty()) throw TableProblemsError(problems);
    takeGroups(study, std::move(groups), nullptr);
    return study;
  }

  // This marks persons in groups itself, so the copies taken below carry the flags.
  const ImputedGroups imputed = prepareImputation(groups, ratings, layout, request);
  std::vector<StudyGroup> analysed;
  // The checks get copies of the kept groups alone. groups stays whole, because takeGroups needs
  // the left-out ones too, at the indexes that imputed uses.
  for (std::size_t g = 0; g < groups.size(); ++g)
    if (imputed.exclusions[g].empty()) analysed.push_back(groups[g]);
  // When every group is left out, the reasons are reported one by one, since the closing line
  // alone would not tell why. A table without groups goes to checkGroups instead.
  if (analysed.empty() && !groups.empty()) {
    for (std::size_t g = 0; g < groups.size(); ++g)
      problems.add({ratings.sourceName(), 0, 0, "",
                    "group '" + groups[g].identifier + "' is left out: " + imputed.exclusions[g]});
    problems.add({ratings.sourceName(), 0, 0, "", "no group is left to analyse"});
  } else {
    checkGroups(analysed, ratings, persons, layout, request, problems, threads);
  }
  if (!problems.empty()) throw TableProblemsError(problems);
  takeGroups(study, std::move(groups), &imputed);
  return study;
}

TableFiles readTableFiles(const TableRequest& request) {
  TableFiles files{readRatingsTable(request), std::nullopt};
  // persons stays empty without a persons file, and personsTable() then gives the null that
  // decodeStudy expects.
  if (request.hasPersons()) files.persons.emplace(readPersonsTable(request));
  return files;
}

CardDeck buildCardDeck(const TableRequest& request, const DataTable& ratings,
                       const DataTable* persons) {
  const TableStudy study = decodeStudy(request, ratings, persons);
  return writeCardDeck(study, tableCards(study));
}

CardDeck buildCardDeck(const TableRequest& request) {
  // files has to live until the deck is written, because the study made in the call below points
  // into its tables.
  const TableFiles files = readTableFiles(request);
  return buildCardDeck(request, files.ratings, files.personsTable());
}

}  // namespace kolvan::table
