#pragma once
// The setup of a problem said in words for the page's header: groups and sizes,
// variables, constructs, the tests and the other options of the problem card.
#include <vector>

#include "model/Results.h"
#include "report/page/PageModel.h"

namespace kolvan::page {

std::vector<OptionInWords> optionsInWords(const ProblemResults& problem);

}  // namespace kolvan::page
