#include "input/TextInMemory.h"

#include <algorithm>

namespace kolvan {

TextInMemory::TextInMemory(std::string_view text, std::string name, std::string role)
    : text_(text) {
  name_ = std::move(name);
  role_ = std::move(role);
}

bool TextInMemory::nextLine(std::string& line) {
  line.clear();
  if (next_ >= text_.size()) return false;
  const std::size_t end = std::min(text_.find('\n', next_), text_.size());
  const std::size_t length = end - next_;
  // One character beyond the kept ones, so that a CR there is still seen.
  line.assign(text_.substr(next_, std::min(length, kMaxLineLength + 1)));
  next_ = end + 1;
  finishLine(line, length);
  return true;
}

}  // namespace kolvan
