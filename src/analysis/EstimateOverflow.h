#pragma once
// Estimates that overflow single precision. Scores of about 1e19 and more make
// the sums of squares infinite (and their differences NaN); every later value
// would be meaningless, and a correlation would even look plausible. So the
// problem loop checks, once per group after its estimates are made and before
// they are printed, and once after the groups are pooled, that every estimate
// is a finite number:
//
//   checkGroupEstimates({options, tables, data, *group, placeOf, g, selfMeasures});
//   ...
//   checkPooledEstimates({options, tables, pooled, groups, selfMeasures});
//
// A check that fails throws ScoresTooLarge: a fatal error whose listing lines
// name the group and the variable, and which, for a group, also says where the
// largest score of that variable stands in what the source read.
#include <optional>
#include <string>

#include "analysis/ProblemState.h"
#include "input/ProblemSource.h"
#include "model/FatalError.h"

namespace kolvan {

// Where the score that made a group's estimates overflow stands.
struct ScoreLocation {
  std::string file;
  long line = 0;            // the line on which the record holding the score starts
  std::string description;  // "group 1, variable LIKING: ..." without the file and line
};

class ScoresTooLarge : public FatalError {
 public:
  ScoresTooLarge(FatalError message, std::optional<ScoreLocation> location)
      : FatalError(std::move(message)), location_(std::move(location)) {}
  // Empty for the pooled values, which no single score makes overflow.
  const std::optional<ScoreLocation>& location() const { return location_; }

 private:
  std::optional<ScoreLocation> location_;
};

struct GroupEstimates {
  const ProblemOptions& options;
  const SetupTables& tables;
  const RoundRobinData& data;
  const GroupResults& results;
  const ScorePlaces& placeOf;  // where the group's scores stand
  int groupNumber = 0;
  bool selfMeasures = false;  // the problem has self measures (after the first group's check)
};

// Throws ScoresTooLarge when a mean, effect, component, jackknife value, self
// or personality estimate of the group is not a finite number.
void checkGroupEstimates(const GroupEstimates& group);

struct PooledEstimates {
  const ProblemOptions& options;
  const SetupTables& tables;
  const PooledSums& pooled;
  int groupCount = 0;
  bool selfMeasures = false;
};

// Throws ScoresTooLarge when a pooled sum is not a finite number.
void checkPooledEstimates(const PooledEstimates& pooled);

}  // namespace kolvan
