#pragma once
// Setup and data files of a round-robin problem of any size, for benchmarks.
#include <filesystem>
#include <string>

namespace kolvan::bench {

struct ProblemSize {
  int groups = 1;
  int persons = 6;
  int variables = 3;
  int personality = 0;  // personality variables, after the dyadic values (signal 2)
  int pattern = 2;      // 0 dyad, 1 variables fastest, 2 persons fastest
  int jackknife = 0;
  int outputOption = 0;
  int noReciprocity = 0;
  int selfMeasures = 0;
  unsigned seed = 1;
};

// The setup file: title, problem card, names, one data format (and the
// personality names and nothing else).
std::string setupText(const ProblemSize& size);

// The data file: scores 1..9 in 3-column fields, self ratings on the diagonal
// (0 without self measures), personality values after an actor's scores.
std::string dataText(const ProblemSize& size);

// Writes setup.txt, data.txt and io.txt (naming the listing listing.txt and,
// with output option 4, the construct results file constructs.txt) into folder.
// Returns the path of io.txt.
std::filesystem::path writeProblem(const ProblemSize& size, const std::filesystem::path& folder);

// A long table of the same kind of study, for `kolvan table`: one row per
// ordered pair of distinct persons, columns group, actor, partner, V1..Vv,
// scores 1..9. Each value is left empty with probability missingShare.
struct TableSize {
  int groups = 1;
  int persons = 6;
  int variables = 3;
  double missingShare = 0.0;
  unsigned seed = 1;
};

std::string longTableText(const TableSize& size);

}  // namespace kolvan::bench
