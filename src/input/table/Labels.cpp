/*
 * Turns names into fixed-width labels and keeps the labels of one set apart. There are two ways to
 * treat a clash: checkLabels reports it as a problem, while variableLabels makes new labels
 * through abbreviations and reports only the clashes that involve a chosen label. Both compare
 * labels without their outer blanks, so the same text at another place in the field still counts
 * as the same label. Problems are added to the caller's list and do not stop the work, so
 * variableLabels returns a label for every name even when some were refused.
 */
#include "input/table/Labels.h"

#include <cstdio>
#include <map>

#include "input/table/DataTable.h"

namespace kolvan::table {

std::string_view cutToWidth(std::string_view text, std::size_t width) {
  if (text.size() <= width) return text;
  // text[end] exists here, since the text is longer than width. Stepping back drops a character
  // that would be split: "aé" has 3 bytes, so a width of 2 lands on the second byte of "é" and
  // leaves "a".
  std::size_t end = width;
  // A continuation byte of UTF-8 (10xxxxxx) does not start a character.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

std::string printableIdentifier(std::string_view identifier) {
  std::string text;
  for (const char c : identifier) {
    // Where char is signed, the bytes of a UTF-8 character are negative; unconverted they would
    // pass the < 0x20 test and be escaped.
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
  // A name of blanks only is not taken as written; it becomes a label of 10 blanks through the
  // right-justified path. "  LIKING" is taken as written and padded behind to "  LIKING  ".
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
    // trimmedLabels[j] belongs to names[j], as each pass adds exactly one entry. Only the first
    // earlier name with the same label is reported.
    for (std::size_t j = 0; j < i; ++j)
      if (trimmedLabels[j] == trimmed) {
        // Tells whether either name lost characters to the cut, which decides the advice:
        // shortening helps only then, while names equal apart from outer blanks need another name.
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

namespace {

// The last bytes of a text, at most 'width', starting at the start of a UTF-8 character.
std::string_view endOfWidth(std::string_view text, std::size_t width) {
  if (text.size() <= width) return text;
  // Moves forward to a character start, so the result may be shorter than width, or even empty
  // when the last character has more bytes than width.
  std::size_t start = text.size() - width;
  while (start < text.size() && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) ++start;
  return text.substr(start);
}

std::string rightJustified(std::string_view text) {
  std::string label(cutToWidth(text, kLabelWidth));
  label.insert(0, kLabelWidth - label.size(), ' ');
  return label;
}

// Distinct labels for names that share one: the start of each name, '~' and
// as few of its last characters as tell them apart from each other and from
// the labels taken; numbers when no ending does.
std::vector<std::string> abbreviations(const std::vector<std::string_view>& names,
                                       const std::map<std::string, int>& taken) {
  // Labels must differ from those in taken and from each other. The candidates are all
  // right-justified, so they can be compared with their padding, but the keys of taken are
  // trimmed.
  const auto distinct = [&taken](const std::vector<std::string>& labels) {
    for (std::size_t i = 0; i < labels.size(); ++i) {
      if (taken.count(std::string(trimBlanks(labels[i]))) > 0) return false;
      for (std::size_t j = 0; j < i; ++j)
        if (labels[i] == labels[j]) return false;
    }
    return true;
  };
  // The ending grows from 1 to 8 bytes, which leaves at least one byte for the start beside the
  // '~'. With "metaliking_a" and an ending of 1, the start gets 10 - 1 - 1 = 8 bytes:
  // "metaliki~a".
  for (std::size_t ending = 1; ending + 2 <= kLabelWidth; ++ending) {
    std::vector<std::string> labels;
    for (const std::string_view name : names) {
      const std::string_view end = endOfWidth(name, ending);
      labels.push_back(rightJustified(std::string(cutToWidth(name, kLabelWidth - 1 - end.size())) +
                                      "~" + std::string(end)));
    }
    if (distinct(labels)) return labels;
  }
  // Reached, for example, when two names are identical. Each round takes fresh numbers: two names
  // try ~1 and ~2, then ~3 and ~4, until no label is taken.
  for (int first = 1;; first += static_cast<int>(names.size())) {
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string number = std::to_string(first + static_cast<int>(i));
      labels.push_back(rightJustified(
          std::string(cutToWidth(names[i], kLabelWidth - 1 - number.size())) + "~" + number));
    }
    if (distinct(labels)) return labels;
  }
}

}  // namespace

std::vector<std::string> variableLabels(const std::vector<std::string>& names,
                                        const std::vector<ChosenLabel>& chosen,
                                        const std::string& source, const std::string& what,
                                        ProblemList& problems) {
  std::vector<std::string> labels(names.size());
  std::vector<bool> isChosen(names.size(), false);
  std::map<std::string, int> taken;  // trimmed labels given out, and by how many names
  std::map<std::string, std::vector<std::size_t>> sharing;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    if (holdsControlCharacter(name))
      problems.add({source, 0, 0, name,
                    "the " + what + " name holds a control character (a tab or a line end)"});
    for (std::size_t j = 0; j < i; ++j)
      if (trimBlanks(names[j]) == trimBlanks(name)) {
        problems.add({source, 0, 0, name,
                      "two " + what + "s are named '" + name + "': rename one of them"});
        break;
      }
    // There is no break, so when several choices name the same column the last one wins. A refused
    // label is still stored, cut to the width, so that the later steps have a full set.
    for (const ChosenLabel& choice : chosen) {
      if (trimBlanks(choice.column) != trimBlanks(name)) continue;
      const std::string_view label = trimBlanks(choice.label);
      if (label.empty() || label.size() > kLabelWidth || holdsControlCharacter(label))
        problems.add({"--labels", 0, 0, name,
                      "the label '" + choice.label + "' of '" + name +
                          "' must have 1 to 10 characters, none of them a control character"});
      labels[i] = rightJustified(label);
      isChosen[i] = true;
    }
    if (!isChosen[i]) labels[i] = labelOf(name);
    std::string trimmed(trimBlanks(labels[i]));
    if (isChosen[i])
      ++taken[trimmed];
    else
      sharing[trimmed].push_back(i);
  }
  // Names that have a label to themselves claim it before any abbreviation is made; otherwise an
  // abbreviation could take the label of a name that comes later in the map.
  for (const auto& [label, members] : sharing)
    if (members.size() == 1 && taken.count(label) == 0) ++taken[label];
  for (const auto& [label, members] : sharing) {
    // A lone name whose label was also chosen once for another variable keeps it here, and the
    // last loop reports the clash. Names that share a label among themselves are always
    // relabelled.
    if (members.size() == 1 && taken[label] == 1) continue;
    std::vector<std::string_view> shared;
    for (const std::size_t i : members) shared.push_back(trimBlanks(names[i]));
    const std::vector<std::string> distinct = abbreviations(shared, taken);
    for (std::size_t k = 0; k < members.size(); ++k) {
      labels[members[k]] = distinct[k];
      // Entered at once, so that the next set of sharing names avoids these labels too.
      ++taken[std::string(trimBlanks(distinct[k]))];
    }
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!isChosen[i]) continue;
    // Two chosen labels that clash are reported once, at the later name (j < i); a clash with a
    // label that was not chosen is reported at the chosen name, whichever comes first.
    for (std::size_t j = 0; j < names.size(); ++j)
      if (j != i && trimBlanks(labels[j]) == trimBlanks(labels[i]) && (!isChosen[j] || j < i)) {
        problems.add({"--labels", 0, 0, names[i],
                      "'" + names[i] + "' and '" + names[j] + "' would both be labelled '" +
                          std::string(trimBlanks(labels[i])) + "': choose another label"});
        break;
      }
  }
  return labels;
}

}  // namespace kolvan::table
