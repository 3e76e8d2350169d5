#pragma once
// An output text file (the listing, the result files, the console): every
// line written through a layout, trailing blanks dropped.
#include <cstdio>
#include <initializer_list>
#include <ostream>
#include <span>
#include <string>

#include "layout/Layout.h"

namespace kolvan {

class Printer : public LineSink {
 public:
  virtual ~Printer() = default;
  void print(const Layout& layout, std::initializer_list<Value> values = {}) {
    render(layout, std::span<const Value>(values.begin(), values.size()), *this);
  }
  void print(const Layout& layout, std::span<const Value> values) { render(layout, values, *this); }
};

// Lines to a stream (the console, tests).
class StreamPrinter : public Printer {
 public:
  explicit StreamPrinter(std::ostream& out) : out_(out) {}
  void line(std::string_view text) override;

 private:
  std::ostream& out_;
};

// Lines that go nowhere (a quiet console).
class SilentPrinter : public Printer {
 public:
  void line(std::string_view) override {}
};

// Lines to a file opened for writing; the file is created or truncated.
class FilePrinter : public Printer {
 public:
  FilePrinter() = default;
  ~FilePrinter() override;
  FilePrinter(const FilePrinter&) = delete;
  FilePrinter& operator=(const FilePrinter&) = delete;

  // Returns false with errno set when the file cannot be created.
  bool open(const std::string& path);
  bool isOpen() const { return file_ != nullptr; }
  // Flushes and closes; false when a write failed.
  bool close();
  void line(std::string_view text) override;
  // Text written as it is, line ends included.
  void write(std::string_view text);
  const std::string& path() const { return path_; }

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  bool failed_ = false;
};

// The text without its trailing blanks.
std::string_view withoutTrailingBlanks(std::string_view text);

}  // namespace kolvan
