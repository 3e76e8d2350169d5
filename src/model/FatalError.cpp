/*
 * Builds a fatal error from ready lines or from a layout, and writes it to a listing with the
 * closing lines after it.
 */
#include "model/FatalError.h"

#include <span>

namespace kolvan {

namespace {
std::string joinedText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    const auto first = line.find_first_not_of(' ');
    // Blank lines are skipped, so they add no extra space to the joined text.
    if (first == std::string::npos) continue;
    const auto last = line.find_last_not_of(' ');
    if (!text.empty()) text += ' ';
    text += line.substr(first, last - first + 1);
  }
  return text;
}
}  // namespace

// Reads the member lines_, since the parameter has been moved from; this relies on lines_ being
// declared before text_.
FatalError::FatalError(std::vector<std::string> lines)
    : lines_(std::move(lines)), text_(joinedText(lines_)) {}

FatalError::FatalError(const Layout& message, std::initializer_list<Value> values)
    : FatalError([&] {
        // Rendered during construction, so the error keeps no reference to the layout or the
        // values.
        LineCollector collector;
        render(message, std::span<const Value>(values.begin(), values.size()), collector);
        return std::move(collector.lines);
      }()) {}

const Layout& fatalLines() {
  static const Layout lines("(/,6X,'FATAL ERROR ENCOUNTERED',/,6X,'PROCESSING DISCONTINUED')");
  return lines;
}

void printFatalError(const FatalError& error, LineSink& listing) {
  for (const std::string& line : error.lines()) listing.line(line);
  render(fatalLines(), {}, listing);
}

}  // namespace kolvan
