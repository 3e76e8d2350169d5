#pragma once
// Small round-robin groups built from score tables, with the size factors and
// means computed the way the data reader and group header compute them.
#include <initializer_list>
#include <vector>

#include "model/GroupSizeFactors.h"
#include "model/ProblemOptions.h"
#include "model/RoundRobinData.h"
#include "numeric/MatrixInversion.h"

namespace kolvan::testing {

// Scores of one variable, actor by row and partner by column; diagonal ignored.
using ScoreTable = std::vector<std::vector<double>>;

// The options of one group of n persons.
inline ProblemOptions groupOptions(int n, int variables, int noReciprocity, int jackknife) {
  ProblemOptions options;
  options.commonGroupSize = n;
  options.dyadicCount = variables;
  options.noReciprocity = noReciprocity == 1;
  options.jackknife = jackknife == 1;
  options.groupCount = 1;
  options.groupCountReal = 1.0f;
  options.subjectTotal = n;
  options.subjectTotalReal = float(n);
  return options;
}

inline GroupSizeFactors groupFactors(const ProblemOptions& options) {
  GroupSizeFactors f;
  const int n = options.commonGroupSize;
  f.size = float(n);
  f.sizeLess1 = float(n - 1);
  f.orderedPairs = float((n - 1) * n);
  f.orderedPairsLess1 = float(n * (n - 1) - 1);
  f.sizeLess2 = float(n - 2);
  f.sizeLess1TimesLess2 = float((n - 1) * (n - 2));
  f.componentInverse = invertExpectationMatrix(f.size, options.noReciprocity).value();
  f.dfWeight = float((double(options.subjectTotalReal) - options.groupCountReal) / f.sizeLess1);
  f.sizeWeight = float(double(options.subjectTotalReal) / f.size);
  if (options.jackknife) {
    f.jackknifeDf = n - 1;
    f.jackknifeInverse = invertExpectationMatrix(f.sizeLess1, options.noReciprocity).value();
  }
  return f;
}

// Fills scores and means of variable v; self cells get `self`.
inline void setVariable(RoundRobinData& data, int v, const ScoreTable& table, double self = 0.0) {
  const int n = static_cast<int>(table.size());
  data.persons = n;
  if (data.variables < v) data.variables = v;
  double total = 0.0;
  for (int i = 1; i <= n; ++i) {
    double row = 0.0;
    double column = 0.0;
    for (int j = 1; j <= n; ++j) {
      if (i == j) {
        data.scores(i, i, v) = float(self);
        continue;
      }
      data.scores(i, j, v) = float(table[i - 1][j - 1]);
      row += table[i - 1][j - 1];
      column += table[j - 1][i - 1];
    }
    data.actorMeans(i, v) = float(row / (n - 1));
    data.partnerMeans(i, v) = float(column / (n - 1));
    total += row;
  }
  data.groupMeans(v) = float(total / (n * (n - 1)));
}

// The four-person example: one variable, actor by row.
inline const ScoreTable kFourPersons = {{0, 3, 5, 4}, {2, 0, 6, 1}, {4, 4, 0, 2}, {5, 2, 3, 0}};

// The five-person jackknife example.
inline const ScoreTable kFivePersons = {
    {0, 3, 5, 4, 2}, {2, 0, 6, 1, 3}, {4, 4, 0, 2, 5}, {5, 2, 3, 0, 1}, {1, 4, 2, 3, 0}};

}  // namespace kolvan::testing
