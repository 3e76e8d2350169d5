/*
 * Builds the strings of the check's report without keeping any state; widths and columns count
 * bytes, not displayed characters.
 */
#include "driver/CheckText.h"

namespace kolvan {

namespace {
constexpr std::size_t kQuotedText = 40;
}  // namespace

std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  // Blanks inside the text stay, and a tab counts as text: "  a b " gives "a b".
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string text;
  for (const auto& part : parts) {
    // The test looks at the text so far, not at the position, so empty parts at the front add no
    // separator: {"", "a"} gives "a".
    if (!text.empty()) text += separator;
    text += part;
  }
  return text;
}

std::string columnsText(int first, int last) {
  return first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
}

std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

std::string rightAligned(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string ruler(std::size_t width) {
  std::string text;
  for (std::size_t c = 1; c <= width; ++c) {
    // The tens digit alone is shown: column 20 gives '2', column 100 gives '0'.
    if (c % 10 == 0)
      text += static_cast<char>('0' + (c / 10) % 10);
    else
      text += c % 5 == 0 ? '+' : '.';
  }
  return text;
}

std::string quoted(std::string_view text) {
  if (text.size() <= kQuotedText) return "'" + std::string(text) + "'";
  return "'" + std::string(text.substr(0, kQuotedText)) + "...'";
}

}  // namespace kolvan
