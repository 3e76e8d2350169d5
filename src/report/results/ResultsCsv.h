#pragma once
// The results of a run as tidy CSV files: one row per problem, group, variable
// or pair and quantity, a header row, texts quoted, NA where a value is missing.
#include <string>
#include <vector>

#include "model/Results.h"

namespace kolvan {

struct CsvFile {
  std::string name;  // the file's name in the folder, such as "variance_tables.csv"
  std::string text;
};

// Every file, in a fixed order, each with its header row even when it has no other row.
std::vector<CsvFile> resultsCsv(const RunResults& results);

}  // namespace kolvan
