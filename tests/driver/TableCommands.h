#pragma once
// The `kolvan table` commands of the examples' READMEs, as the tests run them.
#include <filesystem>
#include <string>
#include <vector>

#include "../ListingSections.h"
#include "../RunHarness.h"

namespace kolvan::testing {

// The words of a shell command line with single-quoted parts, as the READMEs write them.
inline std::vector<std::string> shellWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (const char c : line) {
    if (c == '\'') {
      quoted = !quoted;
      inWord = true;
    } else if (c == ' ' && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

// The arguments after `kolvan` of each `kolvan table` command in an example's README.
inline std::vector<std::vector<std::string>> readmeCommands(const std::string& example) {
  std::vector<std::vector<std::string>> commands;
  const std::filesystem::path readme =
      std::filesystem::path(KOLVAN_EXAMPLES) / example / "README.md";
  for (const std::string& line : splitLines(readWholeFile(readme))) {
    const std::string prefix = "    kolvan table ";
    if (!startsWith(line, prefix)) continue;
    std::vector<std::string> words = shellWords(line.substr(4));
    words.erase(words.begin());
    commands.push_back(words);
  }
  return commands;
}

}  // namespace kolvan::testing
