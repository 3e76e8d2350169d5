/*
 * Makes up round-robin problems as text and, in the card form, puts them on disk. writeProblem
 * stores the results of setupText and dataText and lists their paths in io.txt. The two texts have
 * to agree: the setup declares recordValues fields of F3.0 a record, and dataText writes that many
 * three-column fields through appendField. longTableText stands apart from the cards. Scores come
 * from a generator local to the call and seeded from the size, so repeated calls give equal text.
 */
#include "ProblemGenerator.h"

#include <cstdio>
#include <fstream>
#include <random>

namespace kolvan::bench {

namespace {

std::string problemCard(const ProblemSize& s) {
  const int personalitySignal = s.personality > 0 ? 2 : 0;
  char card[40];
  // The widths are minimums: the columns hold only while persons and variables stay below 100 and
  // groups below 1000, as a wider number pushes the later fields right.
  std::snprintf(card, sizeof card, "%2d%2d%3d%1d%1d%1d%1d%2d%1d%1d%1d%1d%2d%1d%1d%1d%1d%1d%3d\n",
                s.persons, s.variables, s.groups, s.jackknife, s.pattern, s.outputOption,
                personalitySignal, s.personality, s.selfMeasures, 0, 0, 0, 0, 0, 0, s.noReciprocity,
                0, 0, 0);
  return card;
}

// Eight 10-column names a line.
std::string namesCards(const char* stem, int count) {
  std::string text;
  for (int v = 1; v <= count; ++v) {
    char name[16];
    std::snprintf(name, sizeof name, "%s%-7d", stem, v);
    // A four-letter stem and a number padded to 7 make 11 characters; the cut drops the last one.
    text += std::string(name).substr(0, 10);
    if (v % 8 == 0 || v == count) text += '\n';
  }
  return text;
}

// Values per record: one pair in the dyad pattern, else one actor.
int recordValues(const ProblemSize& s) {
  return s.pattern == 0 ? s.variables : s.persons * s.variables + s.personality;
}

// Works for 0 to 9 only, since the value becomes a single digit.
void appendField(std::string& line, int value) {
  line += ' ';
  line += ' ';
  line += static_cast<char>('0' + value);
}

}  // namespace

std::string setupText(const ProblemSize& s) {
  std::string text = "GENERATED PROBLEM\n" + problemCard(s) + namesCards("DYAD", s.variables);
  if (s.personality > 0) text += namesCards("PERS", s.personality);
  text += "(" + std::to_string(recordValues(s)) + "F3.0)\n";
  return text;
}

std::string dataText(const ProblemSize& s) {
  std::mt19937 random(s.seed);
  std::uniform_int_distribution<int> score(1, 9);
  const int n = s.persons;
  const int V = s.variables;
  std::string text;
  // An upper bound: 3 columns a value and a newline for each record, with n * n records a group
  // for pairs, else n.
  text.reserve(static_cast<std::size_t>(s.groups) * n * (3 * recordValues(s) + 1) *
               (s.pattern == 0 ? n : 1));
  std::string line;
  for (int g = 0; g < s.groups; ++g) {
    for (int a = 0; a < n; ++a) {
      if (s.pattern == 0) {
        for (int p = 0; p < n; ++p) {
          if (p == a && s.selfMeasures == 0) continue;
          line.clear();
          for (int v = 0; v < V; ++v) appendField(line, score(random));
          text += line + '\n';
        }
        continue;
      }
      // Pattern 1: partner outer, variable inner; pattern 2: variable outer.
      std::string values(static_cast<std::size_t>(n * V), '\0');
      for (int p = 0; p < n; ++p)
        for (int v = 0; v < V; ++v) {
          // Nothing is drawn for a diagonal 0. Both patterns draw in the same order, so one seed
          // gives the same scores, placed differently: with n = 6 and V = 3, p = 2 and v = 1 go to
          // index 7 in pattern 1 and 8 in pattern 2.
          const int x = p == a && s.selfMeasures == 0 ? 0 : score(random);
          values[static_cast<std::size_t>(s.pattern == 1 ? p * V + v : v * n + p)] =
              static_cast<char>(x);
        }
      line.clear();
      for (const char x : values) appendField(line, x);
      for (int q = 0; q < s.personality; ++q) appendField(line, score(random));
      text += line + '\n';
    }
  }
  return text;
}

std::filesystem::path writeProblem(const ProblemSize& s, const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "setup.txt", std::ios::binary) << setupText(s);
  std::ofstream(folder / "data.txt", std::ios::binary) << dataText(s);
  std::string io = (folder / "setup.txt").string() + "\n" + (folder / "data.txt").string() + "\n" +
                   (folder / "listing.txt").string() + "\n";
  if (s.outputOption == 4) io += (folder / "constructs.txt").string() + "\n";
  std::ofstream(folder / "io.txt", std::ios::binary) << io;
  return folder / "io.txt";
}

std::string longTableText(const TableSize& s) {
  std::mt19937 random(s.seed);
  std::uniform_int_distribution<int> score(1, 9);
  std::bernoulli_distribution missing(s.missingShare);
  std::string text = "group,actor,partner";
  for (int v = 1; v <= s.variables; ++v) text += ",V" + std::to_string(v);
  text += '\n';
  for (int g = 1; g <= s.groups; ++g)
    for (int a = 1; a <= s.persons; ++a)
      for (int p = 1; p <= s.persons; ++p) {
        if (a == p) continue;
        text += std::to_string(g) + ',' + std::to_string(a) + ',' + std::to_string(p);
        for (int v = 0; v < s.variables; ++v) {
          text += ',';
          // Drawn before the gap is decided, so an empty field uses up a score too; its comma
          // stays and keeps the columns in place.
          const int value = score(random);
          if (!missing(random)) text += static_cast<char>('0' + value);
        }
        text += '\n';
      }
  return text;
}

}  // namespace kolvan::bench
