#pragma once
// Reading one record group of a text file through a format.
#include <span>
#include <stdexcept>
#include <string>

#include "input/InputObserver.h"
#include "input/TextInput.h"
#include "layout/Format.h"

namespace kolvan {

// One item of a read list.
struct ReadItem {
  enum class Kind { Integer, Real, Text };
  Kind kind = Kind::Real;
  void* target = nullptr;
  int length = 0;  // characters of a text item
  // When set, told where the item's field stands once it is read.
  FieldSource* source = nullptr;

  static ReadItem of(int& v) { return {Kind::Integer, &v, 0}; }
  static ReadItem of(float& v) { return {Kind::Real, &v, 0}; }
  static ReadItem of(std::string& v, int length) { return {Kind::Text, &v, length}; }
  ReadItem placedIn(FieldSource& where) const {
    ReadItem item = *this;
    item.source = &where;
    return item;
  }
};

// A record or format that cannot be read: file role and name, 1-based line and column.
struct ReadError : std::runtime_error {
  std::string role;
  std::string file;
  long line;
  int column;
  ReadError(std::string role_, std::string file_, long line_, int column_, const std::string& what)
      : std::runtime_error(what),
        role(std::move(role_)),
        file(std::move(file_)),
        line(line_),
        column(column_) {}
};

enum class ReadResult { Done, EndOfFile };

// Reads the items from the next line(s) of the input. A read consumes at
// least one line; items not yet filled at the end of the file keep their values.
// The input's observer, if any, is told of each line taken and field read.
ReadResult readRecord(TextInput& input, const Format& format, std::span<const ReadItem> items);

// A fixed layout of the program, parsed once.
class ReadLayout {
 public:
  explicit ReadLayout(std::string_view text) : format_(parseFormat(text, FormatUse::Input)) {}
  const Format& format() const { return format_; }

 private:
  Format format_;
};

}  // namespace kolvan
