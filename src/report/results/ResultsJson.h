#pragma once
// The results of a run as one JSON document (schema: docs/kolvan-results.schema.json).
#include <string>

#include "model/Results.h"

namespace kolvan {

// The whole document, ending with a line end.
std::string resultsJson(const RunResults& results);

}  // namespace kolvan
