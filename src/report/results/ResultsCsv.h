#pragma once
// The results of a run as tidy CSV files: one row per problem, group, variable
// or pair and quantity, a header row, texts quoted, NA where a value is missing.
#include <functional>
#include <string>
#include <vector>

#include "model/Results.h"
#include "report/results/TextSink.h"

namespace kolvan {

struct CsvFile {
  std::string name;  // the file's name in the folder, such as "variance_tables.csv"
  std::string text;
};

// A file of the CSV folder: its name, and the writing of its text to a sink (the
// effect files row by row, as they are made).
struct CsvOutput {
  std::string name;
  std::function<void(const TextSink&)> write;
};

// Every file, in a fixed order, each with its header row even when it has no other row;
// `results` must outlive the outputs.
std::vector<CsvOutput> resultsCsvOutputs(const RunResults& results);

// The names of the files, the same for every run, in that order.
std::vector<std::string> csvFileNames();

// Every file as one text.
std::vector<CsvFile> resultsCsv(const RunResults& results);

}  // namespace kolvan
