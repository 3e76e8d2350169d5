#pragma once
// The summary tables of a social relations analysis: absolute and relative
// variance partitioning, reliability of the effect estimates, reciprocity
// and self correlations.
#include "layout/Printer.h"
#include "model/Results.h"
#include "model/SignificanceMarks.h"
#include "model/VarianceSummary.h"
#include "numeric/FixedArrays.h"

namespace kolvan {

struct VarianceTables {
  const VarianceSummary& summary;
  int count = 0;  // variables (or constructs) 1..count
  const Labels& names;
  bool selfCorrelations = false;
  const SignificanceMarks& marks;
  float groupSize = 0.0f;  // 0 leaves out the reliability table
  // What each variable's relative shares add up to; a total of 0 or less is
  // replaced by 100, also here.
  VariableVector& totals;
};

// The values of the five tables, from the components, the marks and the totals
// (a total of 0 or less becomes 100 in tables.totals).
VarianceTableValues computeVarianceTables(const VarianceTables& tables);

// Prints the tables from their values; names are the row labels as punched.
void printVarianceTables(Printer& out, const VarianceTableValues& values, const Labels& names);

// Computes, prints and returns the values.
VarianceTableValues printVarianceTables(Printer& out, const VarianceTables& tables);

}  // namespace kolvan
