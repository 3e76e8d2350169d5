#pragma once
// A printer that keeps its lines, and a small group with self ratings.
#include <string>
#include <vector>

#include "layout/Printer.h"
#include "model/GroupSizeFactors.h"
#include "model/ProblemOptions.h"
#include "model/RoundRobinData.h"

namespace kolvan::testing {

class KeptLines : public Printer {
 public:
  std::vector<std::string> lines;
  void line(std::string_view text) override { lines.emplace_back(withoutTrailingBlanks(text)); }
};

// A group of n persons out of N in G groups: W = (N - G) / (n - 1), S = N / n.
inline GroupSizeFactors poolingFactors(int n, int N, int G) {
  GroupSizeFactors f;
  f.size = float(n);
  f.sizeLess1 = float(n - 1);
  f.dfWeight = float(double(N - G) / (n - 1));
  f.sizeWeight = float(double(N) / n);
  return f;
}

inline ProblemOptions selfOptions(int n, int variables, int N, int G) {
  ProblemOptions options;
  options.commonGroupSize = n;
  options.dyadicCount = variables;
  options.groupCount = G;
  options.groupCountReal = float(G);
  options.subjectTotal = N;
  options.subjectTotalReal = float(N);
  options.selfMeasures = true;
  return options;
}

inline void setSelfRatings(RoundRobinData& data, int variable, const std::vector<float>& ratings) {
  for (int i = 1; i <= static_cast<int>(ratings.size()); ++i) {
    data.scores(i, i, variable) = ratings[static_cast<std::size_t>(i - 1)];
  }
}

inline Labels names(const std::vector<std::string>& texts) {
  Labels labels;
  for (int i = 1; i <= 20; ++i) labels(i) = std::string(10, ' ');
  for (int i = 1; i <= static_cast<int>(texts.size()); ++i) {
    std::string text = texts[static_cast<std::size_t>(i - 1)];
    text.resize(10, ' ');
    labels(i) = text;
  }
  return labels;
}

}  // namespace kolvan::testing
