/*
 * Splits a file or a stream into lines while keeping only a bounded part of each. Both readers
 * collect characters through keep, count the full length themselves and hand both to finishLine,
 * which removes the CR, sets the cut flag and advances the line number.
 */
#include "input/TextInput.h"

#include <algorithm>
#include <cstring>

namespace kolvan {

void TextInput::finishLine(std::string& line, std::size_t length) {
  // A CR just before the LF ends the line only when it was kept.
  if (length == line.size() && !line.empty() && line.back() == '\r') {
    line.pop_back();
    // The length shrinks with the line, so a line of exactly kMaxLineLength characters plus a CR
    // does not count as cut.
    --length;
  }
  lineCut_ = length > kMaxLineLength;
  if (line.size() > kMaxLineLength) line.resize(kMaxLineLength);
  ++lineNumber_;
}

namespace {
// Appends what still fits of count characters: the line is kept up to one
// character beyond the limit, so that a CR there can still be seen.
void keep(std::string& line, const char* start, std::size_t count) {
  // The inner minimum keeps the unsigned subtraction from wrapping below zero.
  const std::size_t room = kMaxLineLength + 1 - std::min(line.size(), kMaxLineLength + 1);
  line.append(start, std::min(count, room));
}
}  // namespace

FileInput::~FileInput() {
  if (file_ != nullptr) std::fclose(file_);
}

bool FileInput::open(const std::string& path) {
  if (file_ != nullptr) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "r");
  name_ = path;
  lineNumber_ = 0;
  begin_ = end_ = 0;
  eof_ = false;
  return file_ != nullptr;
}

bool FileInput::nextLine(std::string& line) {
  line.clear();
  if (file_ == nullptr) return false;
  // Tells an empty line from the end of the file: after a final LF nothing more is met, and no
  // extra line is reported.
  bool any = false;
  std::size_t length = 0;
  for (;;) {
    if (begin_ == end_) {
      if (eof_) break;
      end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
      begin_ = 0;
      if (end_ == 0) {
        eof_ = true;
        break;
      }
    }
    any = true;
    const char* start = buffer_.data() + begin_;
    const void* found = std::memchr(start, '\n', end_ - begin_);
    if (found != nullptr) {
      const auto count = static_cast<std::size_t>(static_cast<const char*>(found) - start);
      keep(line, start, count);
      length += count;
      begin_ += count + 1;
      finishLine(line, length);
      return true;
    }
    // No LF in the rest of the buffer: the line goes on in the next block, so this part is kept
    // and counted first.
    keep(line, start, end_ - begin_);
    length += end_ - begin_;
    begin_ = end_;
  }
  if (!any) return false;
  finishLine(line, length);
  return true;
}

bool StreamInput::nextLine(std::string& line) {
  line.clear();
  std::streambuf* buffer = in_.rdbuf();
  if (buffer == nullptr || !in_.good()) return false;
  std::size_t length = 0;
  for (;;) {
    const auto c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      // Setting the flag makes the next call return false, even when this one still hands out a
      // last line without LF.
      in_.setstate(std::ios::eofbit);
      if (length == 0) return false;
      break;
    }
    if (c == '\n') break;
    const char ch = std::char_traits<char>::to_char_type(c);
    keep(line, &ch, 1);
    ++length;
  }
  finishLine(line, length);
  return true;
}

}  // namespace kolvan
