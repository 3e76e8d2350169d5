#pragma once
// Problems made for the tests of the outputs of a run: as many groups as
// wanted, so that the listing or a result file grows as large as a test needs,
// and the I/O instructions that name their files.
#include <string>
#include <vector>

#include "../RunHarness.h"

namespace kolvan::testing {

// Which outputs a problem asks for besides the listing.
enum class ResultFile { None, ConstructResults, IndividualDifferences };

struct OutputProblem {
  int groups = 2;
  int persons = 5;
  int variables = 6;
  bool groupReports = false;  // the listing grows with the groups
  ResultFile resultFile = ResultFile::None;
  int seed = 0;  // changes the scores
};

// Setup cards: input pattern 1, one line per actor (0 at the actor's own place);
// the construct results problem has two constructs of three indicators each.
inline std::string outputProblemSetup(const OutputProblem& problem) {
  const bool constructs = problem.resultFile == ResultFile::ConstructResults;
  Card card{.groupSize = problem.persons,
            .dyadicCount = problem.variables,
            .groupCount = problem.groups,
            .inputPattern = 1,
            .outputOption = constructs ? 4 : (problem.groupReports ? 1 : 0)};
  if (constructs) card.constructCount = 2;
  if (problem.resultFile == ResultFile::IndividualDifferences) card.actorPartnerOption = 5;
  std::string setup = "OUTPUT TEST PROBLEM\n" + card.text();
  for (int v = 1; v <= problem.variables; ++v) setup += "        V" + std::to_string(v % 10);
  setup += "\n";
  if (constructs) {
    std::string designation, indicators;
    for (int v = 0; v < problem.variables; ++v) {
      designation += v < problem.variables / 2 ? " 1" : " 2";
      indicators += " " + std::to_string(v % (problem.variables / 2) + 1);
    }
    setup += designation + "\n" + indicators + "\n     FIRST    SECOND\n";
  }
  return setup + "(" + std::to_string(problem.persons * problem.variables) + "F2.0)\n";
}

inline std::string outputProblemData(const OutputProblem& problem) {
  std::string data;
  for (int g = 1; g <= problem.groups; ++g)
    for (int a = 1; a <= problem.persons; ++a) {
      for (int p = 1; p <= problem.persons; ++p)
        for (int v = 1; v <= problem.variables; ++v) {
          const int score = a == p ? 0 : (7 * a + 3 * p + 5 * v + g + problem.seed) % 9 + 1;
          data += " " + std::to_string(score);
        }
      data += "\n";
    }
  return data;
}

// The I/O instructions: one line per name.
inline std::string instructionLines(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += name + "\n";
  return text;
}

}  // namespace kolvan::testing
