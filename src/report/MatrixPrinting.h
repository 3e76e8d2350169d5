#pragma once
// Labelled vectors and matrices in bands of at most ten columns, each value
// right under its label.
#include "layout/Printer.h"
#include "numeric/FixedArrays.h"

namespace kolvan {

// Values 1..count under labels 1..count (count at most 20).
void printLabelledVector(Printer& out, const VariableVector& values, const Labels& labels,
                         int count);

// The labels of a matrix and how much of it is shown: the top-left rows x
// columns block, every row and column labelled.
struct MatrixLabels {
  const Labels& columns;
  const Labels& rows;
  int columnCount = 0;
  int rowCount = 0;
};

// A single value gets no column heading.
void printLabelledMatrix(Printer& out, const VariableMatrix& matrix, const MatrixLabels& labels);

}  // namespace kolvan
