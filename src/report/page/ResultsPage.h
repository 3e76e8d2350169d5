#pragma once
// The results page: one self-contained HTML5 document (inline style sheet and SVG
// charts, no scripts, nothing loaded) written from a ResultsPage record. The same
// record gives the same bytes.
#include <ostream>
#include <string>

#include "report/page/PageModel.h"

namespace kolvan::page {

// Throws std::invalid_argument when the record contradicts itself (a matrix whose
// values do not match its labels, a ratings grid that is not square).
std::string writeResultsPage(const ResultsPage& page);
void writeResultsPage(std::ostream& out, const ResultsPage& page);

}  // namespace kolvan::page
