#pragma once
// The results of a run as one JSON document (schema: docs/kolvan-results.schema.json).
#include <string>

#include "model/Results.h"
#include "report/results/TextSink.h"

namespace kolvan {

// The whole document, ending with a line end, written to the sink piece by piece.
void writeResultsJson(const RunResults& results, const TextSink& sink);

// The same as one text.
std::string resultsJson(const RunResults& results);

}  // namespace kolvan
