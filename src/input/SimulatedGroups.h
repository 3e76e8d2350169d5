#pragma once
// Round-robin groups drawn from an assumed population, for planning a study:
// score x(i,j,v) = mean(v) + m(v) + a(i,v) + b(j,v) + g(i,j,v) with normal group
// means m, person effects (a, b) and dyad effects (g(i,j), g(j,i)), the exact
// model that the estimates assume. Each replication of a design has its own
// engine, seeded from (seed, groups, persons, replication) alone, so that a
// replication draws the same numbers whatever else the run does.
//
// Random numbers: the 64-bit Mersenne Twister (mt19937_64) of Boost.Random,
// seeded with splitmix64 mixes of the four numbers; normal deviates from
// Boost.Random's normal_distribution (the ziggurat method); a uniform deviate
// in [0, 1) is the top 53 bits of one engine output times 2^-53.
#include <boost/random/mersenne_twister.hpp>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/RoundRobinData.h"
#include "model/StudyPlan.h"

namespace kolvan {

using PlanEngine = boost::random::mt19937_64;

PlanEngine replicationEngine(std::uint64_t seed, const PlanDesign& design, int replication);

// The cells of one group that are missing, for all variables at once.
class MissingCells {
 public:
  void reset(int persons) {
    persons_ = persons;
    cells_.assign(static_cast<std::size_t>(persons) * static_cast<std::size_t>(persons), 0);
    count_ = 0;
  }
  bool isMissing(int actor, int partner) const { return cells_[index(actor, partner)] != 0; }
  void setMissing(int actor, int partner) {
    cells_[index(actor, partner)] = 1;
    ++count_;
  }
  int count() const { return count_; }

 private:
  std::size_t index(int actor, int partner) const {
    return static_cast<std::size_t>(actor - 1) * static_cast<std::size_t>(persons_) +
           static_cast<std::size_t>(partner - 1);
  }
  int persons_ = 0;
  int count_ = 0;
  std::vector<unsigned char> cells_;
};

class PopulationSampler {
 public:
  // Throws std::invalid_argument naming the fault when the population's
  // covariances of person effects or of dyad effects are not positive
  // semidefinite (correlations that cannot hold together).
  explicit PopulationSampler(const Population& population);

  // Draws a group of `persons` persons into data: scores (0 on the diagonal),
  // persons and variables; the means are left for the caller to form. With a
  // missing rate, each rating (all variables of a cell) is missing with that
  // probability, independently; its score is left as drawn.
  void drawGroup(PlanEngine& engine, int persons, RoundRobinData& data,
                 MissingCells& missing) const;

 private:
  int variables_ = 0;
  std::vector<double> personFactor_;  // lower-triangular, (a1, b1, a2, b2, ...)
  std::vector<double> dyadFactor_;    // lower-triangular, (g1ij, g1ji, g2ij, g2ji, ...)
  std::vector<double> groupMeanSd_;
  std::vector<double> grandMean_;
  std::optional<RatingScale> scale_;
  double missingRate_ = 0.0;
};

}  // namespace kolvan
