/*
 * Carries rendered lines to a stream or an output file. print() checks the values and hands the
 * printer itself to render(), whose lines come back through line(), where trailing blanks are
 * dropped before writing.
 */
#include "layout/Printer.h"

#include <cmath>

namespace kolvan {

std::string_view withoutTrailingBlanks(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

std::string upperCase(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

void Printer::print(const Layout& layout, std::span<const Value> values) {
  // The whole span is checked before rendering starts, so a bad last value cannot leave half a
  // layout printed.
  for (const Value& value : values)
    if (value.kind == Value::Kind::Real && !std::isfinite(value.real)) throw NonFiniteValueError();
  render(layout, values, *this);
}

void StreamPrinter::line(std::string_view text) {
  out_ << withoutTrailingBlanks(text) << '\n';
  out_.flush();
}

void OutputPrinter::open(const std::string& name, const std::string& role) {
  // Name and role are set before the file is opened, so after a throw they already describe the
  // output that failed.
  file_.abandon();
  name_ = name;
  role_ = role;
  file_ = OutputFile(name, role);
}

void OutputPrinter::commit() {
  if (file_.isOpen()) file_.commit();
}

void OutputPrinter::line(std::string_view text) {
  if (file_.isOpen()) file_.writeLine(withoutTrailingBlanks(text));
}

void OutputPrinter::write(std::string_view text) {
  if (file_.isOpen()) file_.write(text);
}

}  // namespace kolvan
