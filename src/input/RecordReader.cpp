#include "input/RecordReader.h"

#include <algorithm>

#include "input/FieldConversion.h"
#include "layout/FormatWalker.h"

namespace kolvan {

namespace {

class RecordCursor {
 public:
  explicit RecordCursor(TextInput& input) : input_(input) {}

  bool advance() {
    column_ = 0;
    return input_.nextLine(line_);
  }
  // w characters from the current column; past the end of the line, blanks.
  std::string_view field(int width) {
    fieldBuffer_.assign(static_cast<std::size_t>(width), ' ');
    const long length = static_cast<long>(line_.size());
    if (column_ < length) {
      const long count = std::min<long>(width, length - column_);
      std::copy_n(line_.data() + column_, count, fieldBuffer_.data());
    }
    fieldStart_ = column_;
    column_ += width;
    return fieldBuffer_;
  }
  void moveTo(long column) { column_ = std::clamp<long>(column, 0, kMaxColumn); }
  long column() const { return column_; }
  long fieldStart() const { return fieldStart_; }

  [[noreturn]] void fail(long column, const std::string& what) const {
    throw ReadError(input_.role(), input_.name(), input_.lineNumber(), static_cast<int>(column + 1), what);
  }

 private:
  static constexpr long kMaxColumn = 1L << 30;
  TextInput& input_;
  std::string line_;
  std::string fieldBuffer_;
  long column_ = 0;
  long fieldStart_ = 0;
};

void readText(std::string_view field, const ReadItem& item) {
  auto& target = *static_cast<std::string*>(item.target);
  const auto length = static_cast<std::size_t>(item.length);
  if (field.size() < length) {
    target.assign(field);
    target.append(length - field.size(), ' ');
  } else {
    target.assign(field.substr(field.size() - length));
  }
}

}  // namespace

ReadResult readRecord(TextInput& input, const Format& format, std::span<const ReadItem> items) {
  RecordCursor cursor(input);
  if (!cursor.advance()) return ReadResult::EndOfFile;
  FormatWalker walker(format);
  std::size_t next = 0;
  bool blankZero = false;
  int scale = 0;
  for (;;) {
    const EditItem* edit = walker.next();
    if (edit == nullptr) {
      if (next == items.size()) return ReadResult::Done;
      if (!format.reversionHasData)
        cursor.fail(cursor.column(), "the format has no data descriptor for the values still to be read");
      if (!cursor.advance()) return ReadResult::EndOfFile;
      walker.revert();
      continue;
    }
    switch (edit->kind) {
      case EditKind::Skip: cursor.moveTo(cursor.column() + edit->count); break;
      case EditKind::Tab: cursor.moveTo(edit->count - 1L); break;
      case EditKind::TabLeft: cursor.moveTo(cursor.column() - edit->count); break;
      case EditKind::TabRight: cursor.moveTo(cursor.column() + edit->count); break;
      case EditKind::Slash:
        if (!cursor.advance()) return ReadResult::EndOfFile;
        break;
      case EditKind::Colon:
        if (next == items.size()) return ReadResult::Done;
        break;
      case EditKind::Scale: scale = edit->count; break;
      case EditKind::BlankNull: blankZero = false; break;
      case EditKind::BlankZero: blankZero = true; break;
      case EditKind::SignPlain: break;
      case EditKind::Text:
      case EditKind::GroupOpen:
      case EditKind::GroupClose:
        cursor.fail(cursor.column(), "descriptor " + edit->text + " cannot be used for reading");
      default: {
        if (next == items.size()) return ReadResult::Done;
        const ReadItem& item = items[next];
        const bool text = edit->kind == EditKind::Character;
        const bool integer = edit->kind == EditKind::Integer;
        if (item.kind == ReadItem::Kind::Real && (text || integer))
          cursor.fail(cursor.column(), "descriptor " + edit->text + " cannot read a real value");
        if (item.kind == ReadItem::Kind::Text && !text)
          cursor.fail(cursor.column(), "descriptor " + edit->text + " cannot read a text");
        if (item.kind == ReadItem::Kind::Integer && !integer)
          cursor.fail(cursor.column(), "descriptor " + edit->text + " cannot read an integer");
        const int width = text && edit->width == 0 ? item.length : edit->width;
        const std::string_view field = cursor.field(width);
        FieldResult result;
        switch (item.kind) {
          case ReadItem::Kind::Text: readText(field, item); break;
          case ReadItem::Kind::Integer:
            result = convertInteger(field, blankZero, *static_cast<int*>(item.target));
            break;
          case ReadItem::Kind::Real:
            result = convertReal(field, edit->digits, scale, blankZero, *static_cast<float*>(item.target));
            break;
        }
        if (!result.ok) cursor.fail(cursor.fieldStart(), result.problem + " in field " + edit->text);
        ++next;
      }
    }
  }
}

}  // namespace kolvan
