#pragma once
// The command line of `kolvan plan` and `kolvan plan merge`, decoded into a
// plain record. Decoding never prints: help and usage errors are outcomes.
#include <optional>
#include <string>
#include <vector>

#include "model/StudyPlan.h"

namespace kolvan {

enum class PlanAction {
  Simulate,    // kolvan plan OPTIONS
  Merge,       // kolvan plan merge FILES... [outputs]
  ShowHelp,    // --help anywhere after `plan`
  UsageError,  // usageError, then planUsageText()
};

struct PlanCommandLine {
  PlanAction action = PlanAction::Simulate;
  std::string usageError;
  PlanRequest request;                    // Simulate
  std::vector<std::string> mergedFiles;   // Merge
  std::optional<std::string> jsonFile;    // --json FILE
  std::optional<std::string> csvFile;     // --csv FILE
  std::optional<std::string> reportFile;  // --report FILE.html
  int threadCount = 1;                    // --threads N; default: the cores
  bool quiet = false;                     // -q: no progress bar
};

// The arguments after `plan`.
PlanCommandLine parsePlanCommandLine(const std::vector<std::string>& arguments);

std::string planUsageText();
std::string planHelpText();

}  // namespace kolvan
