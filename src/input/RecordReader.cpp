/*
 * Reads one record by walking a format and filling the items in order. Control descriptors move a
 * cursor along the current line, fetch further lines or change how later numbers are converted; a
 * data descriptor takes a field and converts it into the next item. When the format runs out with
 * items left, the walker goes back and reading goes on from a new line. Faults are thrown as
 * ReadError with the line and column, while the end of the file is returned as a result.
 */
#include "input/RecordReader.h"

#include <algorithm>

#include "input/FieldConversion.h"
#include "layout/FormatWalker.h"

namespace kolvan {

namespace {

// Holds the current line and a 0-based column, which may lie beyond the end of the line. Columns
// are turned to 1-based only in messages and reports.
class RecordCursor {
 public:
  explicit RecordCursor(TextInput& input) : input_(input) {}

  bool advance() {
    column_ = 0;
    if (!input_.nextLine(line_)) return false;
    if (InputObserver* observer = input_.observer()) observer->lineTaken(input_, line_);
    return true;
  }
  // w characters from the current column; past the end of the line, blanks.
  Field field(int width) {
    // A cut line is refused only when a field needs the lost characters; moving past them does no
    // harm.
    if (input_.lineCut() && column_ + width > static_cast<long>(line_.size()))
      fail(column_, "the line is longer than " + std::to_string(kMaxLineLength) +
                        " characters and the field reaches beyond them");
    Field f;
    const long length = static_cast<long>(line_.size());
    if (column_ < length) {
      // A field of width 5 at column 78 of an 80-character line gets 2 characters of text and a
      // padding of 3.
      const long count = std::min<long>(width, length - column_);
      f.text = std::string_view(line_).substr(static_cast<std::size_t>(column_),
                                              static_cast<std::size_t>(count));
    }
    f.padding = width - static_cast<long>(f.text.size());
    // Kept because the column moves past the field before conversion, while errors and reports
    // must point to its start.
    fieldStart_ = column_;
    column_ += width;
    return f;
  }
  // A tab to the left of the line's start stops at the first column.
  void moveTo(long column) { column_ = std::clamp<long>(column, 0, kMaxRecordColumn); }
  long column() const { return column_; }
  long fieldStart() const { return fieldStart_; }
  TextInput& input() const { return input_; }

  [[noreturn]] void fail(long column, const std::string& what) const {
    throw ReadError(input_.role(), input_.name(), input_.lineNumber(), static_cast<int>(column + 1),
                    what);
  }

 private:
  TextInput& input_;
  std::string line_;
  long column_ = 0;
  long fieldStart_ = 0;
};

// Aw narrower than the item: the w characters, blank-filled; wider: the
// rightmost characters of the field.
void readText(Field field, const ReadItem& item) {
  auto& target = *static_cast<std::string*>(item.target);
  const auto length = static_cast<long>(item.length);
  const long width = static_cast<long>(field.text.size()) + field.padding;
  // Width 10 into a text of 4 skips 6 characters. If the line ends after 7 of the 10, the text is
  // the seventh character and three blanks; if it ends after 5, it is all blanks.
  const long skip = std::max(width - length, 0L);  // leading characters not taken
  if (skip < static_cast<long>(field.text.size()))
    target.assign(field.text.substr(static_cast<std::size_t>(skip)));
  else
    target.clear();
  target.resize(static_cast<std::size_t>(length), ' ');
}

// Tells the item's source and the input's observer where the field stands.
void reportField(const RecordCursor& cursor, const Field& field, const EditItem& edit,
                 const ReadItem& item) {
  InputObserver* const observer = cursor.input().observer();
  if (observer == nullptr && item.source == nullptr) return;
  FieldSource source;
  source.line = cursor.input().lineNumber();
  source.column = static_cast<int>(cursor.fieldStart() + 1);
  source.width = static_cast<int>(static_cast<long>(field.text.size()) + field.padding);
  // Nothing found also covers a field wholly beyond the end of the line, whose text is empty.
  source.blank = field.text.find_first_not_of(' ') == std::string_view::npos;
  source.descriptor = edit.text;
  if (item.source != nullptr) *item.source = source;
  if (observer != nullptr) observer->fieldTaken(cursor.input(), source, field.text);
}

}  // namespace

ReadResult readRecord(TextInput& input, const Format& format, std::span<const ReadItem> items) {
  RecordCursor cursor(input);
  // A line is taken before the format is looked at, so even a read with no items uses one up.
  if (!cursor.advance()) return ReadResult::EndOfFile;
  FormatWalker walker(format);
  std::size_t next = 0;
  // Blank handling and scale start afresh with each record, but last through reversion within it.
  bool blankZero = false;
  int scale = 0;
  for (;;) {
    const EditItem* edit = walker.next();
    if (edit == nullptr) {
      if (next == items.size()) return ReadResult::Done;
      // Without this test a format with no data descriptor to return to would take line after line
      // and fill nothing.
      if (!format.reversionHasData)
        cursor.fail(cursor.column(),
                    "the format has no data descriptor for the values still to be read");
      if (!cursor.advance()) return ReadResult::EndOfFile;
      walker.revert();
      continue;
    }
    switch (edit->kind) {
      case EditKind::Skip: cursor.moveTo(cursor.column() + edit->count); break;
      // T counts columns from 1 and the cursor from 0, so T1 moves to 0.
      case EditKind::Tab: cursor.moveTo(edit->count - 1L); break;
      case EditKind::TabLeft: cursor.moveTo(cursor.column() - edit->count); break;
      case EditKind::TabRight: cursor.moveTo(cursor.column() + edit->count); break;
      case EditKind::Slash:
        // Each slash drops the rest of the current line, so two in a row pass over one whole line.
        for (int i = 0; i < edit->count; ++i)
          if (!cursor.advance()) return ReadResult::EndOfFile;
        break;
      case EditKind::Colon:
        if (next == items.size()) return ReadResult::Done;
        break;
      case EditKind::Scale: scale = edit->count; break;
      case EditKind::BlankNull: blankZero = false; break;
      case EditKind::BlankZero: blankZero = true; break;
      case EditKind::SignPlain: break;
      case EditKind::GroupOpen:
        if (edit->controlOnly) {
          const ControlEffect& effect = edit->effect;
          // The group's combined effect is applied in one step. The colon comes first, since with
          // no items left the read ends before anything moves.
          if (effect.colon && next == items.size()) return ReadResult::Done;
          cursor.moveTo(std::clamp(cursor.column() + effect.shift, effect.low, effect.high));
          if (effect.setsScale) scale = effect.scale;
          if (effect.blanks != ControlEffect::Blanks::Keep)
            blankZero = effect.blanks == ControlEffect::Blanks::Zero;
          break;
        }
        [[fallthrough]];
      case EditKind::Text:
      case EditKind::GroupClose:
        cursor.fail(cursor.column(), "descriptor " + edit->text + " cannot be used for reading");
      default: {
        // A data descriptor with no item left ends the read before a field is taken.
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
        // An A without a width takes as many columns as the text is long.
        const int width = text && edit->width == 0 ? item.length : edit->width;
        const Field field = cursor.field(width);
        FieldResult result;
        switch (item.kind) {
          case ReadItem::Kind::Text: readText(field, item); break;
          case ReadItem::Kind::Integer:
            result = convertInteger(field, blankZero, *static_cast<int*>(item.target));
            break;
          case ReadItem::Kind::Real:
            result = convertReal(field, edit->digits, scale, blankZero,
                                 *static_cast<float*>(item.target));
            break;
        }
        // Thrown before the field is reported, so an observer hears only of fields that were
        // converted.
        if (!result.ok)
          cursor.fail(cursor.fieldStart(), result.problem + " in field " + edit->text);
        reportField(cursor, field, *edit, item);
        ++next;
      }
    }
  }
}

}  // namespace kolvan
