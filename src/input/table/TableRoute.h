#pragma once
// From a long table to a study the analysis takes: reads the ratings (and the
// persons file), checks everything before any analysis, drops incomplete
// persons when asked, and prepares the groups with missing ratings under
// --missing impute. A TableSource (TableSource.h) then hands the study to the
// analysis; CardDeck.h writes it as cards.
#include <optional>

#include "input/table/CardDeck.h"
#include "input/table/DataTable.h"
#include "input/table/TableProblem.h"
#include "input/table/TableRequest.h"
#include "input/table/TableStudy.h"

namespace kolvan::table {

// The tables of a request as read from their files.
struct TableFiles {
  DataTable ratings;
  std::optional<DataTable> persons;
  const DataTable* personsTable() const { return persons ? &*persons : nullptr; }
};

// Reads request.tableFile (and request.personsFile). Throws TableProblemsError.
TableFiles readTableFiles(const TableRequest& request);

// The study of tables already read (they must outlive it); persons is null
// without a persons file. Throws TableProblemsError carrying every problem
// found. With request.threads above 1 the groups are checked side by side;
// the study and the problems are the same for any number of threads.
TableStudy decodeStudy(const TableRequest& request, const DataTable& ratings,
                       const DataTable* persons);

// The cards of a request's tables, read from its files or already read (for
// saving and for the tests of the cards).
CardDeck buildCardDeck(const TableRequest& request);
CardDeck buildCardDeck(const TableRequest& request, const DataTable& ratings,
                       const DataTable* persons);

}  // namespace kolvan::table
