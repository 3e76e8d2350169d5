#pragma once
// Runs whose listing, JSON document and CSV files the result tests compare:
// the bundled examples, and a problem of four dyadic variables in two
// constructs with self ratings, a personality variable, group reports, the
// jackknife and technical output.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "../RunHarness.h"

namespace kolvan::testing {

inline const std::vector<std::string>& exampleNames() {
  static const std::vector<std::string> names = {"single-variable", "self-and-personality",
                                                 "constructs", "unequal-groups"};
  return names;
}

// A fresh folder holding a copy of the example's io.txt, setup.txt and data.txt.
inline std::filesystem::path exampleFolder(const std::string& example) {
  return copyOfStudy(std::filesystem::path(KOLVAN_EXAMPLES) / example);
}

// Three groups of six persons; per actor one record of 6 partners x 4
// variables (variables fastest moving; the actor's own position holds the
// self ratings), then the personality value. Scores 1..9 from actor and
// partner tendencies plus noise, all from a fixed linear congruential sequence.
inline std::string constructsWithSelfData() {
  std::uint32_t state = 12345u;
  const auto next = [&state](int range) {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) % static_cast<std::uint32_t>(range));
  };
  std::string data;
  for (int group = 1; group <= 3; ++group) {
    int actorTendency[7][4];
    int partnerTendency[7][4];
    for (int person = 1; person <= 6; ++person)
      for (int v = 0; v < 4; ++v) {
        actorTendency[person][v] = next(3) - 1;
        partnerTendency[person][v] = next(3) - 1;
      }
    for (int actor = 1; actor <= 6; ++actor) {
      std::string line;
      for (int partner = 1; partner <= 6; ++partner) {
        for (int v = 0; v < 4; ++v) {
          int score = 5 + actorTendency[actor][v] + partnerTendency[partner][v] + next(5) - 2;
          if (partner == actor) score = 3 + next(6);  // the self rating
          score = score < 1 ? 1 : (score > 9 ? 9 : score);
          char field[8];
          std::snprintf(field, sizeof field, "%3d", score);
          line += field;
        }
      }
      char personality[8];
      std::snprintf(personality, sizeof personality, "%3d", 2 + next(7));
      data += line + personality + "\n";
    }
  }
  return data;
}

// The setup of that problem: 2 constructs (indicators 1 and 2 of each share
// errors), output option 3, jackknife, self measures, technical output.
inline std::string constructsWithSelfSetup() {
  Card card;
  card.groupSize = 6;
  card.dyadicCount = 4;
  card.groupCount = 3;
  card.jackknife = 1;
  card.inputPattern = 1;
  card.outputOption = 3;
  card.personalitySignal = 2;
  card.personalityCount = 1;
  card.selfMeasures = 1;
  card.technical = 1;
  card.constructCount = 2;
  return "CONSTRUCTS WITH SELF RATINGS, GROUP REPORTS AND THE JACKKNIFE\n" + card.text() +
         "    LIKE Q    LIKE B   TRUST Q   TRUST B\n"
         " EXTRAVERT\n"
         " 1 1 2 2\n"
         " 1 2 1 2\n"
         "    LIKING     TRUST\n"
         "(25F3.0)\n";
}

// A fresh folder with that problem as io.txt, setup.txt and data.txt.
inline std::filesystem::path constructsWithSelfFolder() {
  const std::filesystem::path folder = freshFolder();
  writeWholeFile(folder / "setup.txt", constructsWithSelfSetup());
  writeWholeFile(folder / "data.txt", constructsWithSelfData());
  writeWholeFile(folder / "io.txt", "setup.txt\ndata.txt\nlisting.txt\n");
  return folder;
}

}  // namespace kolvan::testing
