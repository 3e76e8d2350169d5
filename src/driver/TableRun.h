#pragma once
// A run on a long table, `kolvan table FILE [OPTIONS]`: the table (and the
// persons file) read and checked before any analysis, and handed to the same
// analysis and the same outputs as a card run, as the source of its problem
// (input/table/TableSource.h). --save-cards DIR writes the setup cards and
// data records that a user would write by hand as io.txt, setup.txt and
// data.txt, so that `kolvan io.txt` in DIR reproduces the listing.
//
// Cards cannot carry the identifiers of the table, so the listing ends with a
// section of its own, after END OF PROCESSING (or after the fatal lines of a
// stop): which identifier became which group, and which person of a group
// became which data position and which person number. Everything before that
// section is what the saved cards give, byte for byte.
#include <string>
#include <vector>

#include "driver/CommandLine.h"
#include "driver/RunDriver.h"
#include "input/table/IdentifierNames.h"
#include "input/table/TableRequest.h"
#include "input/table/TableStudy.h"

namespace kolvan {

// The names the saved cards give their files; the saved io.txt names them
// without a folder, for a run in the folder of the cards.
inline constexpr const char* kSavedListingName = "listing.txt";
inline constexpr const char* kSavedConstructResultsName = "construct-results.out";
inline constexpr const char* kSavedIndividualDifferencesName = "individual-differences.out";

// How the table was read, for the result record: its files, columns and options.
TableMapping tableMappingOf(const table::TableRequest& request, const table::TableStudy& study,
                            const table::IdentifierNames& names);

// The request of the table reader, from the options of the command line.
table::TableRequest tableRequestOf(const TableOptions& options, const CommonOptions& common);

// The section that ends the listing of a table run: the identifiers of the
// groups and persons. A byte that is not printable is written as an escape
// (\t, \n, \r, \xHH), so that every identifier stays on its line.
// The section before the identifiers when a variable's label is not its
// column's name: each label with its column ("metaliki~a = metaliking_a").
std::vector<std::string> labelLines(const table::TableStudy& study);

std::vector<std::string> identifierLines(const std::vector<table::GroupIdentity>& groups);

// Returns the exit status: 1 when the table has problems (the first 50 and a
// count on standard error; no file written), otherwise as a card run.
int runTable(const ConsoleStreams& console, const TableOptions& options,
             const CommonOptions& common);

}  // namespace kolvan
