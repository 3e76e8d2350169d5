/*
 * Prints labelled values in at most two bands of columns, 1 to 10 and then 11 to the count. Both
 * printing functions draw their headings from labelRange, so labels and values run over the same
 * index range. A matrix repeats its row labels in the second band, which lets that band be read
 * alone.
 */
#include "report/MatrixPrinting.h"

#include <algorithm>
#include <vector>

namespace kolvan {
namespace {

const Layout kVectorHeading("(/,3X,10(2X,A10))");
const Layout kVectorValues("(3X,10(2X,F10.4))");
const Layout kColumnHeading("(/,13X,10(2X,A10))");
const Layout kMatrixRow("(3X,A10,10(2X,F10.4))");

// The layouts above repeat their column group 10 times, so this number and those repeats must
// change together.
constexpr int kBand = 10;

std::vector<Value> labelRange(const Labels& labels, int first, int last) {
  std::vector<Value> items;
  for (int k = first; k <= last; ++k) items.emplace_back(labels(k));
  return items;
}

// Columns first..last of a matrix.
struct Band {
  int first;
  int last;
};

// One band of columns of a matrix: heading (unless suppressed) and rows.
void matrixBand(Printer& out, const VariableMatrix& matrix, const MatrixLabels& labels, Band band,
                bool heading) {
  const int first = band.first;
  const int last = band.last;
  if (heading) out.print(kColumnHeading, labelRange(labels.columns, first, last));
  for (int i = 1; i <= labels.rowCount; ++i) {
    std::vector<Value> items{Value(labels.rows(i))};
    for (int j = first; j <= last; ++j) items.emplace_back(matrix(i, j));
    out.print(kMatrixRow, items);
  }
}

}  // namespace

void printLabelledVector(Printer& out, const VariableVector& values, const Labels& labels,
                         int count) {
  // With 13 values the first band holds 1 to 10 and the second 11 to 13; with 10 or fewer there is
  // no second band.
  const int bandEnd = std::min(count, kBand);
  out.print(kVectorHeading, labelRange(labels, 1, bandEnd));
  std::vector<Value> items;
  for (int k = 1; k <= bandEnd; ++k) items.emplace_back(values(k));
  out.print(kVectorValues, items);
  if (count > kBand) {
    out.print(kVectorHeading, labelRange(labels, kBand + 1, count));
    items.clear();
    for (int k = kBand + 1; k <= count; ++k) items.emplace_back(values(k));
    out.print(kVectorValues, items);
  }
}

void printLabelledMatrix(Printer& out, const VariableMatrix& matrix, const MatrixLabels& labels) {
  const int columns = labels.columnCount;
  const int rows = labels.rowCount;
  const int bandEnd = std::min(columns, kBand);
  // Only a 1 x 1 matrix loses its heading. The second band needs no such test, because it exists
  // only beyond ten columns.
  matrixBand(out, matrix, labels, {1, bandEnd}, columns * rows != 1);
  if (columns > kBand) {
    matrixBand(out, matrix, labels, {kBand + 1, columns}, true);
  }
}

}  // namespace kolvan
