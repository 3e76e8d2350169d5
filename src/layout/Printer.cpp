#include "layout/Printer.h"

namespace kolvan {

std::string_view withoutTrailingBlanks(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

void StreamPrinter::line(std::string_view text) {
  out_ << withoutTrailingBlanks(text) << '\n';
  out_.flush();
}

FilePrinter::~FilePrinter() { close(); }

bool FilePrinter::open(const std::string& path) {
  close();
  file_ = std::fopen(path.c_str(), "w");
  if (file_ == nullptr) return false;
  path_ = path;
  failed_ = false;
  static_cast<void>(std::setvbuf(file_, nullptr, _IOFBF, 1 << 16));
  return true;
}

bool FilePrinter::close() {
  if (file_ == nullptr) return !failed_;
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

void FilePrinter::write(std::string_view text) {
  if (file_ == nullptr) return;
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file_) != text.size())
    failed_ = true;
}

void FilePrinter::line(std::string_view text) {
  if (file_ == nullptr) return;
  const std::string_view kept = withoutTrailingBlanks(text);
  if (!kept.empty() && std::fwrite(kept.data(), 1, kept.size(), file_) != kept.size())
    failed_ = true;
  if (std::fputc('\n', file_) == EOF) failed_ = true;
}

}  // namespace kolvan
