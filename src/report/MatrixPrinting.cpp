#include "report/MatrixPrinting.h"

#include <algorithm>
#include <vector>

namespace kolvan {
namespace {

const Layout kVectorHeading("(/,3X,10(2X,A10))");
const Layout kVectorValues("(3X,10(2X,F10.4))");
const Layout kColumnHeading("(/,13X,10(2X,A10))");
const Layout kMatrixRow("(3X,A10,10(2X,F10.4))");

constexpr int kBand = 10;

std::vector<Value> labelRange(const Labels& labels, int first, int last) {
  std::vector<Value> items;
  for (int k = first; k <= last; ++k) items.emplace_back(labels(k));
  return items;
}

// One band of columns first..last of a matrix: heading (unless suppressed) and rows.
void matrixBand(Printer& out, const VariableMatrix& matrix, const Labels& columnLabels,
                const Labels& rowLabels, int first, int last, int rows, bool heading) {
  if (heading) out.print(kColumnHeading, labelRange(columnLabels, first, last));
  for (int i = 1; i <= rows; ++i) {
    std::vector<Value> items{Value(rowLabels(i))};
    for (int j = first; j <= last; ++j) items.emplace_back(matrix(i, j));
    out.print(kMatrixRow, items);
  }
}

}  // namespace

void printLabelledVector(Printer& out, const VariableVector& values, const Labels& labels,
                         int count) {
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
  const Labels& columnLabels = labels.columns;
  const Labels& rowLabels = labels.rows;
  const int columns = labels.columnCount;
  const int rows = labels.rowCount;
  const int bandEnd = std::min(columns, kBand);
  matrixBand(out, matrix, columnLabels, rowLabels, 1, bandEnd, rows, columns * rows != 1);
  if (columns > kBand) {
    matrixBand(out, matrix, columnLabels, rowLabels, kBand + 1, columns, rows, true);
  }
}

}  // namespace kolvan
