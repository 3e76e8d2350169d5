#pragma once
// Reading a study table, the reader chosen by the file's extension (upper or
// lower case): .csv comma-separated; .tsv and .tab tab-separated; .sav and
// .zsav SPSS; .dta Stata; .sas7bdat SAS. Any other extension is refused with
// the list of these, since guessing the layout could misread the values.
#include <filesystem>
#include <optional>

#include "input/table/DataTable.h"

namespace kolvan::table {

enum class TableFormat { commaSeparated, tabSeparated, spss, stata, sas };

std::optional<TableFormat> tableFormatOf(const std::filesystem::path& path);

// Throws TableProblemsError.
DataTable readTableFile(const std::filesystem::path& path);

}  // namespace kolvan::table
