#include "input/table/DataTable.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <utility>

#include "input/table/NumberText.h"
#include "input/table/TableProblem.h"

namespace kolvan::table {

DataTable::DataTable(std::string sourceName, std::vector<std::string> columnNames)
    : sourceName_(std::move(sourceName)),
      columnNames_(std::move(columnNames)),
      textCells_(columnNames_.size(), 0),
      numberCells_(columnNames_.size(), 0) {}

namespace {

// Large stores are asked to use huge pages where the system offers them on
// request: a table of millions of cells would otherwise take a page fault
// for every 512 cells, which costs more than reading them.
void adviseHugePages([[maybe_unused]] const void* data, [[maybe_unused]] std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // Only whole 2 MiB pages inside the store are advised, so the start is rounded up and the end
  // down. A store from 3 to 9 MiB gives 4 to 8, two pages; one that covers no whole page is left
  // alone. The result is ignored because a refusal costs only speed.
  constexpr std::uintptr_t kHugePage = std::uintptr_t{1} << 21;
  const auto first = (reinterpret_cast<std::uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
  const auto last = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kHugePage - 1);
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

}  // namespace

const ValueLabels& DataTable::valueLabels(std::size_t column) const {
  static const ValueLabels kNone;
  return column < valueLabels_.size() ? valueLabels_[column] : kNone;
}

void DataTable::setValueLabels(std::size_t column, ValueLabels labels) {
  if (column >= columnNames_.size()) return;
  if (valueLabels_.size() < columnNames_.size()) valueLabels_.resize(columnNames_.size());
  valueLabels_[column] = std::move(labels);
}

// Belongs before the first row: the advice helps pages not yet touched, and a store that outgrows
// the reserve moves to memory without it.
void DataTable::reserveRows(std::size_t rows) {
  origins_.reserve(rows);
  cells_.reserve(rows * columnNames_.size());
  adviseHugePages(cells_.data(), cells_.capacity() * sizeof(StoredCell));
}

void DataTable::appendRows(DataTable&& later, long lineOffset, long rowOffset) {
  if (text_.size() + later.text_.size() > kMostText ||
      binaryNumbers_.size() + later.binaryNumbers_.size() > kMostText)
    tooLarge("more text than a table can hold");
  const auto textShift = static_cast<std::uint32_t>(text_.size());
  const auto numberShift = static_cast<std::uint32_t>(binaryNumbers_.size());
  const std::size_t first = cells_.size();
  cells_.insert(cells_.end(), later.cells_.begin(), later.cells_.end());
  // The cells that hold a place in the text or the numbers point past this table's.
  if ((textShift != 0 && !later.text_.empty()) || (numberShift != 0 && !later.binaryNumbers_.empty()))
    for (std::size_t i = first; i < cells_.size(); ++i) {
      StoredCell& cell = cells_[i];
      if (cell.kind == CellKind::missing ||
          (cell.inlineLength != kTextOutside && cell.inlineLength != kBinaryNumber))
        continue;
      std::uint32_t place = 0;
      std::memcpy(&place, cell.bytes.data(), sizeof place);
      place += cell.inlineLength == kTextOutside ? textShift : numberShift;
      std::memcpy(cell.bytes.data(), &place, sizeof place);
    }
  text_.append(later.text_);
  binaryNumbers_.insert(binaryNumbers_.end(), later.binaryNumbers_.begin(),
                        later.binaryNumbers_.end());
  for (const RowOrigin origin : later.origins_)
    origins_.push_back({origin.dataRow + rowOffset, origin.line + lineOffset});
  for (std::size_t c = 0; c < columnNames_.size(); ++c) {
    textCells_[c] += later.textCells_[c];
    numberCells_[c] += later.numberCells_[c];
  }
}

void DataTable::beginRow(RowOrigin origin) {
  if (rowOpen_) endRow();
  origins_.push_back(origin);
  rowStart_ = cells_.size();
  rowOpen_ = true;
}

std::size_t DataTable::cellsInRow() const { return rowOpen_ ? cells_.size() - rowStart_ : 0; }

// Always throws, so callers need no path for a return. The place named is the row begun last and
// the column the next cell would take; in a full row the column stays empty.
void DataTable::tooLarge(const std::string& message) const {
  TableProblem problem{sourceName_, 0, 0, "", message};
  if (!origins_.empty()) {
    problem.line = origins_.back().line;
    problem.dataRow = origins_.back().dataRow;
  }
  const std::size_t column = cellsInRow();
  if (column < columnNames_.size()) problem.column = columnNames_[column];
  throw TableProblemsError(std::move(problem));
}

void DataTable::store(StoredCell cell, CellKind kind) {
  const std::size_t column = cellsInRow();
  if (column >= columnNames_.size()) return;  // the reader reports the surplus fields
  // The kind comes apart from the cell: read back from a cell just made, it
  // would wait for the cell to be written.
  if (kind == CellKind::text) ++textCells_[column];
  if (kind == CellKind::number) ++numberCells_[column];
  cells_.push_back(cell);
}

DataTable::StoredCell DataTable::storedText(std::string_view text, CellKind kind) {
  if (text.size() > kInlineText) return storedOutside(text, kind);
  if constexpr (std::endian::native == std::endian::little) {
    // Made whole in a register: a cell written byte by byte and then read
    // as one word stalls the processor. The bytes, then the length, then
    // the kind, as the cell lays them out.
    static_assert(sizeof(StoredCell) == sizeof(std::uint64_t) &&
                  offsetof(StoredCell, inlineLength) == kInlineText &&
                  offsetof(StoredCell, kind) == kInlineText + 1);
    // For '12' the lowest byte holds '1', the next '2', and the unused text bytes stay zero. The
    // cast to unsigned char keeps a byte above 127 from being sign-extended over the higher bytes.
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < kInlineText; ++i)
      if (i < text.size()) word |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
    word |= std::uint64_t{text.size()} << (8 * kInlineText);
    word |= std::uint64_t{static_cast<std::uint8_t>(kind)} << (8 * (kInlineText + 1));
    return std::bit_cast<StoredCell>(word);
  } else {
    StoredCell cell;
    cell.kind = kind;
    for (std::size_t i = 0; i < text.size(); ++i) cell.bytes[i] = text[i];
    cell.inlineLength = static_cast<std::uint8_t>(text.size());
    return cell;
  }
}

DataTable::StoredCell DataTable::storedOutside(std::string_view text, CellKind kind) {
  if (text.size() > kLongestCell)
    tooLarge("a cell of " + std::to_string(text.size()) + " characters; at most " +
             std::to_string(kLongestCell) + " are read");
  // Both limits are tested before the casts to 32 and 16 bits and before anything is changed, so a
  // throw leaves the text buffer as it was.
  if (text_.size() + text.size() > kMostText) tooLarge("more text than a table can hold");
  StoredCell cell;
  cell.kind = kind;
  // An offset rather than a pointer, since the buffer may move as it grows. It must be taken
  // before the append.
  const auto offset = static_cast<std::uint32_t>(text_.size());
  const auto length = static_cast<std::uint16_t>(text.size());
  std::memcpy(cell.bytes.data(), &offset, sizeof offset);
  std::memcpy(cell.bytes.data() + sizeof offset, &length, sizeof length);
  cell.inlineLength = kTextOutside;
  text_.append(text);
  return cell;
}

void DataTable::addField(std::string_view field, bool quoted) {
  // Most fields of a table are a few digits (ratings, numbered persons):
  // a number as the general rules below make it, unless a declared missing
  // code could be those digits.
  if (!quoted && !field.empty() && field.size() <= kInlineText && cellReading_.missingCodes.empty() &&
      std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    store(storedText(field, CellKind::number), CellKind::number);
    return;
  }
  const std::string_view text = quoted ? field : trimBlanks(field);
  const std::string_view trimmed = quoted ? trimBlanks(field) : text;
  const auto declaredMissing = [&] {
    return std::find(cellReading_.missingCodes.begin(), cellReading_.missingCodes.end(),
                     trimmed) != cellReading_.missingCodes.end();
  };
  if (trimmed.empty() || (!quoted && text == "NA") || declaredMissing()) {
    addMissing();
    return;
  }
  if (cellReading_.decimalComma) {
    // One comma and no point: the comma is the decimal mark. The number is
    // kept with a point, as every later reader of the table expects.
    const std::size_t comma = trimmed.find(',');
    if (comma != std::string_view::npos && trimmed.find(',', comma + 1) == std::string_view::npos &&
        trimmed.find('.') == std::string_view::npos) {
      std::string withPoint(trimmed);
      withPoint[comma] = '.';
      if (isPlainNumber(withPoint)) {
        store(storedText(withPoint, CellKind::number), CellKind::number);
        return;
      }
    }
  }
  // A quoted number is a number: many programs quote every field.
  if (isPlainNumber(trimmed))
    store(storedText(trimmed, CellKind::number), CellKind::number);
  else
    store(storedText(text, CellKind::text), CellKind::text);
}

void DataTable::addMissing() { store(StoredCell{}, CellKind::missing); }

void DataTable::addBinaryNumber(double value) {
  if (binaryNumbers_.size() >= kMostText) tooLarge("more numbers than a table can hold");
  StoredCell cell;
  cell.kind = CellKind::number;
  cell.inlineLength = kBinaryNumber;
  const auto index = static_cast<std::uint32_t>(binaryNumbers_.size());
  std::memcpy(cell.bytes.data(), &index, sizeof index);
  binaryNumbers_.push_back(value);
  store(cell, CellKind::number);
}

// Fills a short row with missing cells, so that every finished row takes the same number of cells.
// Without an open row it does nothing.
void DataTable::endRow() {
  if (!rowOpen_) return;
  while (cellsInRow() < columnNames_.size()) addMissing();
  rowOpen_ = false;
}

// Undoes the counts before the cells are cut off, as their kinds are needed for that. Long texts
// and binary numbers of the row stay in their buffers, with no cell pointing to them. A row
// already ended cannot be taken back.
void DataTable::abandonRow() {
  if (!rowOpen_) return;
  for (std::size_t i = rowStart_; i < cells_.size(); ++i) {
    const std::size_t column = i - rowStart_;
    if (cells_[i].kind == CellKind::text) --textCells_[column];
    if (cells_[i].kind == CellKind::number) --numberCells_[column];
  }
  cells_.resize(rowStart_);
  origins_.pop_back();
  rowOpen_ = false;
}

std::string_view DataTable::trimmedColumnName(std::size_t column) const {
  return trimBlanks(columnNames_[column]);
}

// Returns every match, so the caller can tell a missing name from an ambiguous one.
std::vector<std::size_t> DataTable::findColumns(std::string_view name) const {
  std::vector<std::size_t> found;
  const std::string_view wanted = trimBlanks(name);
  for (std::size_t c = 0; c < columnNames_.size(); ++c)
    if (trimmedColumnName(c) == wanted) found.push_back(c);
  return found;
}

// An empty text marks a binary number; addField never stores an empty number text. Other kinds
// give 0.0, so the kind must be checked to tell them from a real zero.
double CellView::number() const {
  if (kind != CellKind::number) return 0.0;
  return text.empty() ? binaryNumber : plainNumberValue(text);
}

}  // namespace kolvan::table
