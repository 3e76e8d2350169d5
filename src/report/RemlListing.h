#pragma once
// The listing's section of the restricted maximum likelihood estimates (--estimator reml): per
// variable (then per pair of variables) every group's fit and the pooled fit, each with its
// persons and ratings, its iterations and a table of the components.
#include "layout/Printer.h"
#include "model/RemlResults.h"

namespace kolvan {

void printRemlSection(Printer& listing, const RemlResults& results);

}  // namespace kolvan
