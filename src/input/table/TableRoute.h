#pragma once
// From a long table to the cards of the classic analysis: reads the ratings
// (and the persons file), checks everything before any analysis, drops
// incomplete persons when asked, and writes the setup cards and data records
// that a user would write by hand. The analysis then runs on those texts,
// exactly as on files of cards.
#include "input/table/CardDeck.h"
#include "input/table/DataTable.h"
#include "input/table/TableProblem.h"
#include "input/table/TableRequest.h"

namespace kolvan::table {

// Reads request.tableFile (and request.personsFile). Throws
// TableProblemsError carrying every problem found.
CardDeck buildCardDeck(const TableRequest& request);

// The same for tables already read; persons is null without a persons file.
CardDeck buildCardDeck(const TableRequest& request, const DataTable& ratings,
                       const DataTable* persons);

}  // namespace kolvan::table
