#pragma once
// The listing's table of the Lashley-Bond tests of the pooled components.
#include <vector>

#include "layout/Printer.h"
#include "model/Results.h"

namespace kolvan {

// One line per pooled component: estimate, standard error, t, degrees of freedom, p and the
// 5% mark; an undefined test shows its estimate and degrees of freedom only. The stable
// components of constructs follow under a heading of their own.
void printPooledComponentTests(Printer& listing, const std::vector<ComponentTestRecord>& tests);

}  // namespace kolvan
