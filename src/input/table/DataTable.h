#pragma once
// One table in memory, as read from a CSV, TSV, SPSS, Stata or SAS file:
// named columns, and rows of cells that are missing, a number or a text.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "layout/PlainText.h"

namespace kolvan::table {

enum class CellKind : std::uint8_t { missing, number, text };

struct CellView {
  CellKind kind = CellKind::missing;
  std::string_view text;      // a text; for a number its decimal text as written,
                              // empty when the file held it in binary
  double binaryNumber = 0.0;  // the value of a number held in binary

  bool isMissing() const { return kind == CellKind::missing; }
  bool isNumber() const { return kind == CellKind::number; }
  bool isText() const { return kind == CellKind::text; }
  // The value of a number (correctly rounded to double from its text).
  double number() const;
};

// Where a row came from: its data row (1 for the first row after the header)
// and, for a text file, the line on which it begins (0 for binary files).
struct RowOrigin {
  long dataRow = 0;
  long line = 0;
};

// How the texts of a file's cells are read: the missing codes the user
// declared (besides an empty cell and an unquoted NA), and whether a comma
// is the decimal mark ("3,5" is the number 3.5).
struct CellReading {
  std::vector<std::string> missingCodes;
  bool decimalComma = false;
};

class DataTable;

// The value labels of a column of a statistical file (SPSS, Stata): the text
// of each labelled value, as an identifier reads it ("3", "A"), and its label.
using ValueLabels = std::map<std::string, std::string, std::less<>>;

// Called by a reader after each whole row is stored, so that a table beyond
// a study's limits is refused at the row that passes them; it may throw
// TableProblemsError.
using RowWatcher = std::function<void(const DataTable& table, std::size_t row)>;

class DataTable {
 public:
  // The longest cell, in bytes, and the most text a table holds in all.
  static constexpr std::size_t kLongestCell = 65535;
  static constexpr std::size_t kMostText = 0xFFFFFFFFu;

  DataTable(std::string sourceName, std::vector<std::string> columnNames);

  // Filling, row by row. A row holds as many cells as there are columns;
  // endRow pads a short row with missing cells. Too long a cell, or too
  // much text in all, throws TableProblemsError naming the row.
  void beginRow(RowOrigin origin);
  // A field as written in a text file: blanks around an unquoted field are
  // dropped; an empty field, an unquoted NA or a declared missing code is
  // missing, a plain number is a number, anything else a text. A quoted
  // field keeps its blanks, and a quoted NA is the text NA.
  void addField(std::string_view field, bool quoted = false);
  void setCellReading(CellReading reading) { cellReading_ = std::move(reading); }
  void addMissing();
  void addBinaryNumber(double value);
  void endRow();
  void abandonRow();  // drops the row begun last
  std::size_t cellsInRow() const;
  bool rowOpen() const { return rowOpen_; }
  void reserveRows(std::size_t rows);
  // Appends the rows of a table of the same columns, read from a later part of
  // the same file: their lines and data rows count on from lineOffset and
  // rowOffset. Throws TableProblemsError when the text would be too much.
  void appendRows(DataTable&& later, long lineOffset, long rowOffset);

  const std::string& sourceName() const { return sourceName_; }
  std::size_t rowCount() const { return origins_.size(); }
  std::size_t columnCount() const { return columnNames_.size(); }
  const std::string& columnName(std::size_t column) const { return columnNames_[column]; }
  // The name without the blanks around it, as options refer to it.
  std::string_view trimmedColumnName(std::size_t column) const;
  // Every column whose name, blanks around it dropped, is 'name' (also trimmed).
  std::vector<std::size_t> findColumns(std::string_view name) const;
  bool columnHoldsText(std::size_t column) const { return textCells_[column] > 0; }
  bool columnHoldsNumbers(std::size_t column) const { return numberCells_[column] > 0; }
  // The column's value labels; empty when it has none (every text table).
  const ValueLabels& valueLabels(std::size_t column) const;
  void setValueLabels(std::size_t column, ValueLabels labels);

  // Read for every cell several times over (checks, widths, cards): kept inline.
  CellView cell(std::size_t row, std::size_t column) const;
  RowOrigin origin(std::size_t row) const { return origins_[row]; }

 private:
  // Eight bytes a cell. A text of up to six characters (most values and
  // identifiers) stands in the cell itself; a longer one in text_, the cell
  // holding its offset and length; a binary number in binaryNumbers_, the
  // cell holding its index.
  static constexpr std::size_t kInlineText = 6;
  static constexpr std::uint8_t kTextOutside = 0xFF;
  static constexpr std::uint8_t kBinaryNumber = 0xFE;
  struct StoredCell {
    std::array<char, kInlineText> bytes{};
    std::uint8_t inlineLength = 0;
    CellKind kind = CellKind::missing;
  };

  void store(StoredCell cell, CellKind kind);
  StoredCell storedText(std::string_view text, CellKind kind);
  StoredCell storedOutside(std::string_view text, CellKind kind);  // a text too long for the cell
  [[noreturn]] void tooLarge(const std::string& message) const;

  std::string sourceName_;
  CellReading cellReading_;
  std::vector<std::string> columnNames_;
  std::vector<std::size_t> textCells_;
  std::vector<std::size_t> numberCells_;
  std::vector<ValueLabels> valueLabels_;  // per column; empty until a reader sets some
  std::vector<StoredCell> cells_;
  std::vector<RowOrigin> origins_;
  std::string text_;
  std::vector<double> binaryNumbers_;
  std::size_t rowStart_ = 0;
  bool rowOpen_ = false;
};

// The blanks (spaces and tabs) around a text removed.
using kolvan::trimBlanks;

inline CellView DataTable::cell(std::size_t row, std::size_t column) const {
  const StoredCell& stored = cells_[row * columnNames_.size() + column];
  CellView view;
  view.kind = stored.kind;
  if (stored.kind == CellKind::missing) return view;
  if (stored.inlineLength <= kInlineText) {
    view.text = std::string_view(stored.bytes.data(), stored.inlineLength);
    return view;
  }
  std::uint32_t offset = 0;
  std::memcpy(&offset, stored.bytes.data(), sizeof offset);
  if (stored.inlineLength == kBinaryNumber) {
    view.binaryNumber = binaryNumbers_[offset];
    return view;
  }
  std::uint16_t length = 0;
  std::memcpy(&length, stored.bytes.data() + sizeof offset, sizeof length);
  view.text = std::string_view(text_).substr(offset, length);
  return view;
}

}  // namespace kolvan::table
