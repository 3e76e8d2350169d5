#pragma once
// Significance marks of the variance tables: "*" where a test succeeded,
// a blank otherwise. Positions i, 20 + i and 40 + i belong to variable i.
#include <array>

namespace kolvan {

struct SignificanceMarks {
  std::array<char, 60> actorSide{};
  std::array<char, 60> partnerSide{};

  SignificanceMarks() { clear(); }
  void clear() {
    actorSide.fill(' ');
    partnerSide.fill(' ');
  }
  char& actor(int position) { return actorSide[static_cast<std::size_t>(position - 1)]; }
  char& partner(int position) { return partnerSide[static_cast<std::size_t>(position - 1)]; }
  char actor(int position) const { return actorSide[static_cast<std::size_t>(position - 1)]; }
  char partner(int position) const { return partnerSide[static_cast<std::size_t>(position - 1)]; }
};

}  // namespace kolvan
