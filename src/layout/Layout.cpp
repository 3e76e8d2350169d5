/*
 * Turns a format and a list of values into lines. render() takes descriptors from the walker one
 * at a time and builds a single line; slashes and reversion hand that line to the sink and start
 * another. Only data descriptors use up values, in order. Unless an exception stops it, the line
 * in progress is sent last, so a call without values still makes a line.
 */
#include "layout/Layout.h"

#include <stdexcept>

#include "layout/FormatWalker.h"
#include "layout/OutputEditing.h"

namespace kolvan {

namespace {

[[noreturn]] void mismatch(const EditItem& edit) {
  throw std::logic_error("layout descriptor " + edit.text + " does not match its value");
}

}  // namespace

void render(const Layout& layout, std::span<const Value> values, LineSink& sink) {
  const Format& format = layout.format();
  FormatWalker walker(format);
  std::string line;
  std::size_t next = 0;
  for (;;) {
    const EditItem* edit = walker.next();
    if (edit == nullptr) {
      if (next < values.size()) {
        // A pass without a data descriptor uses up no value, so reverting would send lines
        // forever.
        if (!format.reversionHasData)
          throw std::logic_error("layout has no descriptor for its values");
        sink.line(line);
        line.clear();
        walker.revert();
        continue;
      }
      break;
    }
    switch (edit->kind) {
      case EditKind::Text: line += edit->text; break;
      case EditKind::Skip: line.append(static_cast<std::size_t>(edit->count), ' '); break;
      case EditKind::Slash:
        // The first round ends the current line, further rounds send empty ones: count 2 after
        // "ab" gives "ab" and "".
        for (int i = 0; i < edit->count; ++i) {
          sink.line(line);
          line.clear();
        }
        break;
      case EditKind::Tab:
      case EditKind::TabLeft:
      case EditKind::TabRight:
      case EditKind::Scale:
      case EditKind::BlankNull:
      case EditKind::BlankZero:
      case EditKind::SignPlain:
        throw std::logic_error("descriptor " + edit->text + " is not used in layouts");
      case EditKind::Colon:
        if (next == values.size()) goto done;
        break;
      default: {
        // Literal text after the last value is still written; output stops at the first data
        // descriptor that finds no value.
        if (next == values.size()) goto done;
        const Value& value = values[next++];
        switch (edit->kind) {
          case EditKind::Integer:
            if (value.kind != Value::Kind::Integer) mismatch(*edit);
            editInteger(line, value.integer, edit->width);
            break;
          case EditKind::Fixed:
            if (value.kind != Value::Kind::Real) mismatch(*edit);
            editFixed(line, value.real, edit->width, edit->digits);
            break;
          case EditKind::Character:
            if (value.kind != Value::Kind::Text) mismatch(*edit);
            editText(line, value.text, edit->width);
            break;
          default: mismatch(*edit);
        }
      }
    }
  }
done:
  sink.line(line);
}

std::vector<std::string> renderLines(const Layout& layout, std::initializer_list<Value> values) {
  LineCollector collector;
  render(layout, std::span<const Value>(values.begin(), values.size()), collector);
  return collector.lines;
}

}  // namespace kolvan
