#pragma once
// The summary tables of a social relations analysis: absolute and relative
// variance partitioning, reliability of the effect estimates, reciprocity
// and self correlations.
#include "layout/Printer.h"
#include "numeric/Arrays.h"
#include "report/SignificanceMarks.h"
#include "report/VarianceSummary.h"

namespace kolvan {

// Prints the tables for variables 1..count. groupSize 0 leaves out the
// reliability table; selfFlag 0 the self correlations. A total of 0 or less
// is replaced by 100, also in the caller's array.
void VARCOM(Printer& out, const VarianceSummary& components, int count, const Labels& names,
            int selfFlag, const SignificanceMarks& marks, float groupSize, Vector20& totals);

}  // namespace kolvan
