#pragma once
// The group-size rules: how many persons a group needs for the model asked for.
#include "setup/Run.h"

namespace kolvan {

// Checks the size n; returns 1 and writes the first failing rule's message to
// the listing, or returns 0. It never stops the run: callers call FINI on 1.
int JKK(Run& run, int n, int noReciprocity, int jackknife);

}  // namespace kolvan
