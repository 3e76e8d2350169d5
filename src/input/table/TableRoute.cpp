#include "input/table/TableRoute.h"

#include <optional>

#include "input/table/GroupChecks.h"
#include "input/table/IncompletePersons.h"
#include "input/table/StudyGroups.h"
#include "input/table/StudyLayout.h"
#include "input/table/TableFile.h"

namespace kolvan::table {

CardDeck buildCardDeck(const TableRequest& request, const DataTable& ratings,
                       const DataTable* persons) {
  ProblemList problems;
  const StudyLayout layout = resolveStudyLayout(request, ratings, persons, problems);
  // Without its columns nothing in the rows can be checked.
  if (!problems.empty()) throw TableProblemsError(problems);
  std::vector<StudyGroup> groups = gatherGroups(ratings, persons, layout, problems);
  if (request.dropIncomplete)
    for (StudyGroup& group : groups)
      if (group.hasGrid())
        group.dropped = personsToDrop(gapsOf(group, ratings, persons, layout, request.selfRatings));
  checkGroups(groups, ratings, persons, layout, request, problems);
  if (!problems.empty()) throw TableProblemsError(problems);
  return writeCardDeck(groups, ratings, persons, layout, request);
}

CardDeck buildCardDeck(const TableRequest& request) {
  const DataTable ratings = readTableFile(request.tableFile);
  std::optional<DataTable> persons;
  if (request.hasPersons()) persons.emplace(readTableFile(request.personsFile));
  return buildCardDeck(request, ratings, persons ? &*persons : nullptr);
}

}  // namespace kolvan::table
