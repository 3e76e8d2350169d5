#pragma once
// The result files of a run besides the listing: the JSON document (--json),
// the CSV files (--csv) and the results page (--report), written from the
// run's result record.
#include <string>

#include "driver/CommandLine.h"
#include "driver/RunFiles.h"
#include "model/Results.h"

namespace kolvan {

// The run's record before its first problem: the program's version and the
// files the run reads and writes.
RunResults startRunResults(const RunFiles& run);

// Writes what the options ask for, each file whole or not at all; the CSV
// folder is created when it is missing. The results page shows runDate.
// Throws OutputError.
void writeResultOutputs(RunFiles& run, const RunResults& results, const CommonOptions& options,
                        const std::string& runDate);

// Today's local date as YYYY-MM-DD; empty when the clock cannot be read.
std::string todaysDate();

}  // namespace kolvan
