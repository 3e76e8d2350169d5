#pragma once
// The tables of a problem: the pooled quantities per variable (variances and
// covariances; relative shares and reliabilities; reciprocity and self correlations),
// the groups, and the correlation matrices with their shading.
#include <string>
#include <vector>

#include "report/page/PageModel.h"

namespace kolvan::page {

std::string writePooledTables(const ProblemPage& problem);

std::string writeGroupTable(const ProblemPage& problem);

// labelWidth is the width of the column of row labels, in em (labelColumnWidth).
// Throws std::invalid_argument when the values do not match the labels.
std::string writeCorrelationMatrix(const LabelledMatrix& matrix, double labelWidth);

// The width in em of a column of row labels that holds every one of `labels`.
double labelColumnWidth(const std::vector<std::string>& labels);

// The legend of the matrices' shading.
std::string writeShadingLegend();

}  // namespace kolvan::page
