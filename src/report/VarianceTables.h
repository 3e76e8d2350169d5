#pragma once
// The summary tables of a social relations analysis: absolute and relative
// variance partitioning, reliability of the effect estimates, reciprocity
// and self correlations.
#include "layout/Printer.h"
#include "model/Results.h"
#include "model/VarianceSummary.h"
#include "numeric/FixedArrays.h"

namespace kolvan {

// What the tables are computed from.
struct VarianceTables {
  const VarianceSummary& summary;
  int count = 0;  // variables (or constructs) 1..count
  const Labels& names;
  bool selfCorrelations = false;
  float groupSize = 0.0f;  // 0 leaves out the reliability table
  // What each variable's relative shares add up to; a total of 0 or less counts as 100.
  const VariableVector& totals;
};

// The values of the five tables, without tests and marks (which the analysis adds).
VarianceTableValues computeVarianceTables(const VarianceTables& tables);

// Prints the tables from their values, with the marks they carry; names are the
// row labels as punched.
void printVarianceTables(Printer& out, const VarianceTableValues& values, const Labels& names);

}  // namespace kolvan
