#pragma once
// Whole `kolvan table` runs timed by a benchmark: the table written to a fresh folder and run
// with the given options (its table and listing files are set here), quietly, on
// state.range(0) threads.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "driver/TableRun.h"

namespace kolvan::bench {

// A new folder under the temporary folder; empty (and the benchmark skipped) when none can be
// made.
std::filesystem::path freshBenchFolder(benchmark::State& state);

void timeTableRuns(benchmark::State& state, const std::string& tableText, TableOptions options);

}  // namespace kolvan::bench
