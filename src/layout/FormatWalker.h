#pragma once
// Hands out the edits of a parsed format one at a time, expanding repeat
// counts and groups on an explicit stack. Reading and writing share it. A
// group marked controlOnly is handed out whole, as its opening item.
#include <array>

#include "layout/Format.h"

namespace kolvan {

class FormatWalker {
 public:
  explicit FormatWalker(const Format& format) : format_(format) {}

  // The next edit to perform, or nullptr at the final right parenthesis.
  const EditItem* next() {
    if (dataLeft_ > 0) {
      --dataLeft_;
      return data_;
    }
    const auto& items = format_.items;
    const int n = static_cast<int>(items.size());
    while (pos_ < n) {
      const EditItem& item = items[pos_];
      if (item.kind == EditKind::GroupOpen && item.controlOnly) {
        pos_ = item.match + 1;
        return &item;
      }
      if (item.kind == EditKind::GroupOpen) {
        stack_[depth_++] = Frame{pos_, item.repeat};
        ++pos_;
        continue;
      }
      if (item.kind == EditKind::GroupClose) {
        Frame& top = stack_[depth_ - 1];
        if (--top.left > 0) {
          pos_ = top.open + 1;
        } else {
          --depth_;
          ++pos_;
        }
        continue;
      }
      ++pos_;
      if (isDataEdit(item.kind)) {
        dataLeft_ = item.repeat - 1;
        data_ = &item;
      }
      return &item;
    }
    return nullptr;
  }

  // Format reversion: resume at the last top-level group with its repeat
  // count, or at the first descriptor when the format has no group.
  void revert() {
    depth_ = 0;
    dataLeft_ = 0;
    pos_ = format_.reversionStart;
  }

 private:
  struct Frame {
    int open;
    int left;
  };
  const Format& format_;
  int pos_ = 0;
  int dataLeft_ = 0;
  const EditItem* data_ = nullptr;
  int depth_ = 0;
  std::array<Frame, kMaxFormatDepth + 1> stack_{};
};

}  // namespace kolvan
