#include "input/TextInput.h"

#include <cstring>

namespace kolvan {

namespace {
void dropCarriageReturn(std::string& line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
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
  bool any = false;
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
      const auto length = static_cast<std::size_t>(static_cast<const char*>(found) - start);
      line.append(start, length);
      begin_ += length + 1;
      dropCarriageReturn(line);
      ++lineNumber_;
      return true;
    }
    line.append(start, end_ - begin_);
    begin_ = end_;
  }
  if (!any) return false;
  dropCarriageReturn(line);
  ++lineNumber_;
  return true;
}

bool StreamInput::nextLine(std::string& line) {
  if (!std::getline(in_, line)) return false;
  dropCarriageReturn(line);
  ++lineNumber_;
  return true;
}

}  // namespace kolvan
