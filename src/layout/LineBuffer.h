#pragma once
// Lines kept in memory to be handed on later, in order, to another printer:
// what a group printed while it was read and estimated ahead of its turn.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "layout/Printer.h"

namespace kolvan {

class LineBuffer : public Printer {
 public:
  void line(std::string_view text) override;
  // Every kept line, in order, to the printer; the buffer is then empty and
  // keeps its storage for the next lines.
  void handOn(Printer& out);
  void clear();
  bool empty() const { return ends_.empty(); }

 private:
  std::string text_;               // the lines one after another, as they were given
  std::vector<std::size_t> ends_;  // where each line ends in text_
};

}  // namespace kolvan
