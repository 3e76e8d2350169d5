#pragma once
// A square table indexed from 1 in both directions: persons by persons (actor by
// row, partner by column) or variables by variables.
#include <cassert>
#include <cstddef>
#include <vector>

namespace kolvan {

template <typename Cell>
class SquareTable {
 public:
  SquareTable() = default;
  explicit SquareTable(int size, const Cell& initial = Cell{})
      : size_(size),
        cells_(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), initial) {}

  int size() const { return size_; }
  Cell& operator()(int row, int column) { return cells_[index(row, column)]; }
  const Cell& operator()(int row, int column) const { return cells_[index(row, column)]; }

 private:
  std::size_t index(int row, int column) const {
    assert(row >= 1 && row <= size_ && column >= 1 && column <= size_);
    return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(size_) +
           static_cast<std::size_t>(column - 1);
  }

  int size_ = 0;
  std::vector<Cell> cells_;
};

}  // namespace kolvan
