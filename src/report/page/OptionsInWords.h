#pragma once
// The setup of a problem said in words for the page's header: groups and sizes,
// variables, constructs, the tests and the other options of the problem card; for
// a table run how the table was read (table null for a card run).
#include <vector>

#include "model/Results.h"
#include "report/page/PageModel.h"

namespace kolvan::page {

std::vector<OptionInWords> optionsInWords(const ProblemResults& problem,
                                          const TableMapping* table = nullptr);

}  // namespace kolvan::page
