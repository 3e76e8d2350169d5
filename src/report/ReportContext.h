#pragma once
// Where the report tables go.
#include "layout/Printer.h"
#include "model/ProblemOptions.h"
#include "model/SetupTables.h"
#include "report/ResultFiles.h"

namespace kolvan {

struct ReportContext {
  Printer& listing;
  Printer& constructResults;
  ConstructFileNumbering& constructNumbering;
  const ProblemOptions& options;
  const SetupTables& tables;
};

}  // namespace kolvan
