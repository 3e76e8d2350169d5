#pragma once
// Parts of a listing that two runs of one study share whatever their cards:
// a table run writes its own format cards, so its listing equals the card
// run's from the first group on, the first group's format echo left out.
#include <string>
#include <vector>

#include "RunHarness.h"

namespace kolvan::testing {

inline bool startsWith(const std::string& line, const std::string& text) {
  return line.rfind(text, 0) == 0;
}

// The lines of the problem-th problem (from 1) of a listing from its first
// GROUP BEING PROCESSED line to its END OF PROCESSING line, with the first
// group's format echo left out: an empty line, the heading and the cards.
inline std::vector<std::string> fromFirstGroup(const std::string& listing, int problem) {
  const std::vector<std::string> lines = splitLines(listing);
  std::size_t start = 0;
  int found = 0;
  for (; start < lines.size(); ++start)
    if (lines[start] == "                     GROUP BEING PROCESSED:   1" && ++found == problem)
      break;
  std::vector<std::string> kept;
  bool firstGroup = true;
  for (std::size_t i = start; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (i > start && startsWith(line, "                     GROUP BEING PROCESSED:"))
      firstGroup = false;
    const bool formatHeading =
        line == "            INPUT FORMAT" || line == "            PERSONALITY VARIABLE FORMAT";
    if (firstGroup && formatHeading) {
      if (!kept.empty() && kept.back().empty()) kept.pop_back();
      while (i + 1 < lines.size() && startsWith(lines[i + 1], std::string(20, ' '))) ++i;
      continue;
    }
    kept.push_back(line);
    if (startsWith(line, "                     END OF PROCESSING FOR")) break;
  }
  return kept;
}

}  // namespace kolvan::testing
