#pragma once
// The results of a planning run as JSON, and back: the merge of a grid's
// shards reads what each shard wrote and writes what the whole run writes.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "model/StudyPlan.h"

namespace kolvan {

// A plan file that cannot be read back (not a plan, a field missing or of the
// wrong type, a value out of range).
struct PlanFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The whole document, two-space indented, with a line end.
std::string planJsonText(const PlanResults& results, const std::string& programVersion);

// Reads a document planJsonText wrote (of any shard). Throws PlanFileError.
PlanResults planFromJsonText(const std::string& text);

}  // namespace kolvan
