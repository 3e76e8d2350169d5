#pragma once
// SPSS (.sav, .zsav), Stata (.dta) and SAS (.sas7bdat) data files through
// ReadStat. System missing values, tagged missing values and the values that
// a variable declares missing (user-defined missing values and ranges) are
// missing; a text variable's empty or NA values too, and the missing codes
// the user declares (a code that is a number also for numeric variables).
// Numbers stay binary. A column's value labels are kept with the table
// (DataTable::valueLabels): the results name groups and persons by them.
#include <filesystem>

#include "input/table/DataTable.h"

namespace kolvan::table {

enum class StatisticalFileKind { spss, stata, sas };

// Throws TableProblemsError when the file cannot be opened or read.
DataTable readStatisticalFile(const std::filesystem::path& path, StatisticalFileKind kind,
                              const CellReading& cells = {}, const RowWatcher& watchRow = {});

}  // namespace kolvan::table
