#pragma once
// Labelled vectors and matrices in bands of at most ten columns, each value
// right under its label.
#include "layout/Printer.h"
#include "numeric/Arrays.h"

namespace kolvan {

// Values 1..count under labels 1..count (count at most 20).
void TED2(Printer& out, const Vector20& values, const Labels& labels, int count);

// The top-left rows x columns block of the matrix, every row and column
// labelled; a single value gets no column heading.
void TEDIO(Printer& out, const Matrix20& matrix, const Labels& columnLabels,
           const Labels& rowLabels, int columns, int rows);

}  // namespace kolvan
