#pragma once
// Where a result file's text goes, piece by piece: the JSON document and the
// CSV files of the effects are written as they are made, so that a study of
// many groups never holds their whole text in memory.
#include <functional>
#include <string>
#include <string_view>

namespace kolvan {

using TextSink = std::function<void(std::string_view)>;

// Text gathered and handed on to a sink in pieces of about a megabyte, the rest
// when flushed (which the writer does at its end).
class BufferedText {
 public:
  explicit BufferedText(const TextSink& sink) : sink_(sink) {}
  BufferedText(const BufferedText&) = delete;
  BufferedText& operator=(const BufferedText&) = delete;

  BufferedText& operator+=(std::string_view text) {
    text_ += text;
    if (text_.size() >= kPiece) flush();
    return *this;
  }
  BufferedText& operator+=(char c) {
    text_ += c;
    return *this;
  }
  void flush() {
    if (text_.empty()) return;
    sink_(text_);
    text_.clear();
  }

 private:
  static constexpr std::size_t kPiece = std::size_t{1} << 20;
  const TextSink& sink_;
  std::string text_;
};

// A sink that appends to a text.
inline TextSink appendingTo(std::string& text) {
  return [&text](std::string_view piece) { text += piece; };
}

}  // namespace kolvan
