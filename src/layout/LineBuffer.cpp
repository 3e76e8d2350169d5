/*
 * Joins lines without separators and records where each ends, so handOn() can cut them apart: "ab"
 * and "" give ends 2 and 2.
 */
#include "layout/LineBuffer.h"

namespace kolvan {

void LineBuffer::line(std::string_view text) {
  text_.append(text);
  ends_.push_back(text_.size());
}

void LineBuffer::handOn(Printer& out) {
  const std::string_view all(text_);
  std::size_t begin = 0;
  for (const std::size_t end : ends_) {
    out.line(all.substr(begin, end - begin));
    begin = end;
  }
  clear();
}

void LineBuffer::clear() {
  text_.clear();
  ends_.clear();
}

}  // namespace kolvan
