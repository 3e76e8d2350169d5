#include "input/table/Labels.h"

#include <cstdio>

#include "input/table/DataTable.h"

namespace kolvan::table {

std::string_view cutToWidth(std::string_view text, std::size_t width) {
  if (text.size() <= width) return text;
  std::size_t end = width;
  // A continuation byte of UTF-8 (10xxxxxx) does not start a character.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

std::string printableIdentifier(std::string_view identifier) {
  std::string text;
  for (const char c : identifier) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\t') {
      text += "\\t";
    } else if (c == '\n') {
      text += "\\n";
    } else if (c == '\r') {
      text += "\\r";
    } else if (byte < 0x20 || byte == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(byte));
      text += escape;
    } else {
      text += c;
    }
  }
  return text;
}

std::string labelOf(std::string_view name) {
  const std::string_view trimmed = trimBlanks(name);
  const bool asWritten = !trimmed.empty() && trimmed.size() != name.size();
  std::string label(cutToWidth(asWritten ? name : trimmed, kLabelWidth));
  if (asWritten)
    label.resize(kLabelWidth, ' ');
  else
    label.insert(0, kLabelWidth - label.size(), ' ');
  return label;
}

bool holdsControlCharacter(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return true;
  }
  return false;
}

void checkLabels(const std::vector<std::string>& names, const std::string& source,
                 const std::string& what, ProblemList& problems) {
  std::vector<std::string> trimmedLabels;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    const std::string label = labelOf(name);
    if (holdsControlCharacter(name))
      problems.add({source, 0, 0, name,
                    "the " + what + " name holds a control character (a tab or a line end)"});
    const std::string trimmed(trimBlanks(label));
    for (std::size_t j = 0; j < i; ++j)
      if (trimmedLabels[j] == trimmed) {
        const bool cut = trimBlanks(name) != trimmed || trimBlanks(names[j]) != trimmed;
        problems.add({source, 0, 0, name,
                      "the " + what + " names '" + names[j] + "' and '" + name +
                          "' both become the label '" + trimmed + "'" +
                          (cut ? " (labels are cut to 10 characters): shorten one of them"
                               : ": rename one of them")});
        break;
      }
    trimmedLabels.push_back(trimmed);
  }
}

}  // namespace kolvan::table
