#pragma once
// Reading a study table, the reader chosen by the file's extension (upper or
// lower case): .csv comma-separated; .tsv and .tab tab-separated; .sav and
// .zsav SPSS; .dta Stata; .sas7bdat SAS. Any other extension is refused with
// the list of these, since guessing the layout could misread the values.
#include <filesystem>
#include <optional>

#include "input/table/DataTable.h"
#include "input/table/TableRequest.h"

namespace kolvan::table {

enum class TableFormat { commaSeparated, tabSeparated, spss, stata, sas };

std::optional<TableFormat> tableFormatOf(const std::filesystem::path& path);

// How a file is read beyond its extension.
struct TableReading {
  char separator = 0;  // of a text table; 0: by the extension
  CellReading cells;
  RowWatcher watchRow;
  int threads = 1;  // that may split the parsing of a text table
};

// Throws TableProblemsError.
DataTable readTableFile(const std::filesystem::path& path, const TableReading& reading = {});

// The ratings table of a request, refused at the row where it passes the
// limits of a study (more groups, or more rows, than a run analyses), and
// its persons file. Throw TableProblemsError.
DataTable readRatingsTable(const TableRequest& request);
DataTable readPersonsTable(const TableRequest& request);

}  // namespace kolvan::table
