#pragma once
// The checks of the problem card, its defaults, and the options it means.
#include "layout/Printer.h"
#include "model/ProblemOptions.h"

namespace kolvan {

// Checks the card in a fixed order, each failure with its message; the first
// fatal one stops the run (FatalError). Two faults only take a default and go
// on, with their message in the listing. Returns the options the checked card
// means, with the subject totals of equal-sized groups. The sizes are checked
// against the limits of the route the cards came by.
ProblemOptions checkProblemCard(Printer& listing, const ProblemCard& card,
                                InputLimits limits = kCardLimits);

}  // namespace kolvan
