#pragma once
// The result files of a run besides the listing: the JSON document (--json),
// the CSV files (--csv) and the results page (--report), written from the
// run's result record.
#include <string>

#include "driver/CommandLine.h"
#include "driver/RunFiles.h"
#include "input/ProblemSource.h"
#include "model/Results.h"

namespace kolvan {

// The run's record before its first problem: the program's version and the
// files the run reads and writes.
RunResults startRunResults(const RunFiles& run, const ProblemSource& source);

// Claims every file the options ask for, before anything is written, and makes
// the CSV folder when it is missing. Throws OutputError.
void claimResultOutputs(RunFiles& run, const CommonOptions& options);

// Writes what the options ask for (claimed before) to temporary files, put in
// place at the end of a run that succeeds. The results page shows runDate.
// Throws OutputError.
void writeResultOutputs(RunFiles& run, const RunResults& results, const CommonOptions& options,
                        const std::string& runDate);

// Today's local date as YYYY-MM-DD; empty when the clock cannot be read.
std::string todaysDate();

}  // namespace kolvan
