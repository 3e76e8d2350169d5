/*
 * Draws artificial round-robin groups whose effects have given variances and correlations. The
 * constructor builds one covariance matrix for a person's effects and one for a pair's effects,
 * and factors both once. drawGroup then multiplies independent normal deviates by these factors,
 * which gives them the wanted covariances, and adds the effects up into scores. The sampler does
 * not change while drawing: the random state lies in the engine alone, so the groups of a
 * replication depend on the order in which they are drawn from its engine.
 */
#include "input/SimulatedGroups.h"

#include <algorithm>
#include <boost/random/normal_distribution.hpp>
#include <cmath>
#include <stdexcept>
#include <string>

namespace kolvan {

namespace {

// A one-to-one mix of 64 bits: different inputs cannot give the same output, and inputs that
// differ in a single bit come out far apart.
std::uint64_t splitmix64(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// The Cholesky factor L (row-major, size x size) of a positive semidefinite
// matrix. A pivot within rounding of zero (relative to the matrix's largest
// diagonal entry) makes its column zero, so that effects with variance 0 (or
// exactly dependent ones) are allowed.
std::vector<double> choleskyFactor(std::vector<double> matrix, int size, const char* what) {
  double largest = 0.0;
  for (int i = 0; i < size; ++i) largest = std::max(largest, matrix[std::size_t(i * size + i)]);
  // Rounding is judged against the size of the matrix, so scaling all variances by one factor does
  // not change which pivots count as zero.
  const double tolerance = 1e-12 * largest;
  std::vector<double> factor(matrix.size(), 0.0);
  auto at = [size](std::vector<double>& m, int r, int c) -> double& {
    return m[static_cast<std::size_t>(r * size + c)];
  };
  for (int j = 0; j < size; ++j) {
    double pivot = at(matrix, j, j);
    // What remains of the diagonal entry once the columns already factored have explained their
    // part; it is the variance left for column j.
    for (int k = 0; k < j; ++k) pivot -= at(factor, j, k) * at(factor, j, k);
    if (pivot < -tolerance)
      throw std::invalid_argument(std::string("the correlations of the ") + what +
                                  " cannot hold together (their covariance matrix is not "
                                  "positive semidefinite)");
    if (pivot <= tolerance) {
      // With no variance left, nothing below the diagonal may be left either. A variance of 0
      // passes, because the covariances built from it are 0 too; a remaining covariance has no
      // real factor and is refused.
      for (int i = j + 1; i < size; ++i) {
        double rest = at(matrix, i, j);
        for (int k = 0; k < j; ++k) rest -= at(factor, i, k) * at(factor, j, k);
        if (std::abs(rest) > 1e-9 * std::max(largest, 1e-300))
          throw std::invalid_argument(std::string("the correlations of the ") + what +
                                      " cannot hold together (their covariance matrix is not "
                                      "positive semidefinite)");
      }
      continue;
    }
    const double root = std::sqrt(pivot);
    at(factor, j, j) = root;
    for (int i = j + 1; i < size; ++i) {
      double value = at(matrix, i, j);
      for (int k = 0; k < j; ++k) value -= at(factor, i, k) * at(factor, j, k);
      at(factor, i, j) = value / root;
    }
  }
  return factor;
}

// y = L z for a lower-triangular L of the given size.
void multiplyLower(const std::vector<double>& factor, int size, const double* z, double* y) {
  // Only entries up to the diagonal are read. y must not be the same array as z, since later rows
  // still need the earlier deviates.
  for (int i = 0; i < size; ++i) {
    double sum = 0.0;
    for (int k = 0; k <= i; ++k) sum += factor[static_cast<std::size_t>(i * size + k)] * z[k];
    y[i] = sum;
  }
}

// The result never reaches 1, so comparing it with "<" makes a rate of 1 hit each time and a rate
// of 0 never.
double uniformDeviate(PlanEngine& engine) {
  return double(engine() >> 11) * 0x1.0p-53;
}

}  // namespace

PlanEngine replicationEngine(std::uint64_t seed, const PlanDesign& design, int replication) {
  // Each number is mixed in before the next one is combined with the state, so their order counts.
  // A plain XOR of the four would give 6 groups of 8 persons the same seed as 8 groups of 6.
  std::uint64_t state = splitmix64(seed);
  state = splitmix64(state ^ static_cast<std::uint64_t>(design.groups));
  state = splitmix64(state ^ static_cast<std::uint64_t>(design.persons));
  state = splitmix64(state ^ static_cast<std::uint64_t>(replication));
  return PlanEngine(state);
}

PopulationSampler::PopulationSampler(const Population& population)
    : variables_(static_cast<int>(population.variables.size())),
      scale_(population.scale),
      missingRate_(population.missingRate) {
  // Each variable takes two neighbouring rows: actor and partner effect in one matrix, the two
  // directions of a pair in the other. Variable v has rows 2v and 2v + 1.
  const int size = 2 * variables_;
  std::vector<double> person(static_cast<std::size_t>(size * size), 0.0);
  std::vector<double> dyad(person.size(), 0.0);
  // Both triangles are written, because callers name a pair of effects in upper-triangle order
  // while choleskyFactor reads the entries below the diagonal.
  auto set = [size](std::vector<double>& m, int r, int c, double value) {
    m[static_cast<std::size_t>(r * size + c)] = value;
    m[static_cast<std::size_t>(c * size + r)] = value;
  };
  for (int v = 0; v < variables_; ++v) {
    const PopulationVariable& p = population.variables[static_cast<std::size_t>(v)];
    const double actorSd = std::sqrt(p.actorVariance);
    const double partnerSd = std::sqrt(p.partnerVariance);
    set(person, 2 * v, 2 * v, p.actorVariance);
    set(person, 2 * v + 1, 2 * v + 1, p.partnerVariance);
    set(person, 2 * v, 2 * v + 1, p.actorPartnerCorrelation * actorSd * partnerSd);
    set(dyad, 2 * v, 2 * v, p.relationshipVariance);
    set(dyad, 2 * v + 1, 2 * v + 1, p.relationshipVariance);
    set(dyad, 2 * v, 2 * v + 1, p.reciprocityCorrelation * p.relationshipVariance);
    groupMeanSd_.push_back(std::sqrt(p.groupMeanVariance));
    // On a rating scale the mean is the middle of the scale, for example 4 for a scale from 1 to
    // 7; without a scale it is 0.
    grandMean_.push_back(scale_ ? 0.5 * (double(scale_->low) + double(scale_->high)) : 0.0);
  }
  // Correlations between variables enter only with exactly two variables; otherwise those blocks
  // stay 0.
  if (variables_ == 2) {
    const PopulationVariable& one = population.variables[0];
    const PopulationVariable& two = population.variables[1];
    const CrossCorrelations& r = population.cross;
    auto sd = [](double variance) { return std::sqrt(variance); };
    set(person, 0, 2, r.actorActor * sd(one.actorVariance) * sd(two.actorVariance));
    set(person, 1, 3, r.partnerPartner * sd(one.partnerVariance) * sd(two.partnerVariance));
    set(person, 0, 3, r.actorPartner * sd(one.actorVariance) * sd(two.partnerVariance));
    set(person, 1, 2, r.partnerActor * sd(one.partnerVariance) * sd(two.actorVariance));
    const double relationship = sd(one.relationshipVariance) * sd(two.relationshipVariance);
    // (g1ij, g1ji) with (g2ij, g2ji): same direction intra, opposite inter.
    set(dyad, 0, 2, r.relationshipIntra * relationship);
    set(dyad, 1, 3, r.relationshipIntra * relationship);
    set(dyad, 0, 3, r.relationshipInter * relationship);
    set(dyad, 1, 2, r.relationshipInter * relationship);
  }
  personFactor_ = choleskyFactor(person, size, "person effects");
  dyadFactor_ = choleskyFactor(dyad, size, "relationship effects");
}

// The order of the draws is fixed: group means, persons, pairs, then missing cells. Changing it
// changes the numbers that a given seed produces. persons may be at most kMaxPersons and the
// variables at most kMaxPlanVariables, the sizes of the local arrays.
void PopulationSampler::drawGroup(PlanEngine& engine, int persons, RoundRobinData& data,
                                  MissingCells& missing) const {
  boost::random::normal_distribution<double> normal(0.0, 1.0);
  const int size = 2 * variables_;
  double z[2 * kMaxPlanVariables];
  double y[2 * kMaxPlanVariables];
  double groupMean[kMaxPlanVariables];
  double actor[kMaxPersons + 1][kMaxPlanVariables];
  double partner[kMaxPersons + 1][kMaxPlanVariables];
  data.persons = persons;
  data.variables = variables_;
  for (int v = 0; v < variables_; ++v)
    groupMean[v] = grandMean_[std::size_t(v)] + groupMeanSd_[std::size_t(v)] * normal(engine);
  for (int i = 1; i <= persons; ++i) {
    for (int k = 0; k < size; ++k) z[k] = normal(engine);
    multiplyLower(personFactor_, size, z, y);
    for (int v = 0; v < variables_; ++v) {
      actor[i][v] = y[2 * v];
      partner[i][v] = y[2 * v + 1];
    }
  }
  auto score = [&](int a, int p, int v, double relationship) {
    double x = groupMean[v] + actor[a][v] + partner[p][v] + relationship;
    // Rounding comes before clamping, so on a scale from 1 to 7 a value of 7.6 becomes 8 and then
    // 7.
    if (scale_) x = std::clamp(std::round(x), double(scale_->low), double(scale_->high));
    data.scores(a, p, v + 1) = static_cast<float>(x);
  };
  for (int i = 1; i <= persons; ++i) {
    for (int v = 1; v <= variables_; ++v) data.scores(i, i, v) = 0.0f;
    // Each pair is drawn once and serves both directions, which is what correlates the two scores.
    // Four persons take 6 such draws for their 12 ratings.
    for (int j = i + 1; j <= persons; ++j) {
      for (int k = 0; k < size; ++k) z[k] = normal(engine);
      multiplyLower(dyadFactor_, size, z, y);
      for (int v = 0; v < variables_; ++v) {
        score(i, j, v, y[2 * v]);
        score(j, i, v, y[2 * v + 1]);
      }
    }
  }
  // Done even without a missing rate, so that cells marked for an earlier group do not carry over.
  missing.reset(persons);
  if (missingRate_ > 0.0) {
    // Coming after the scores, these draws leave this group's scores as they would be without
    // missing ratings, though groups drawn later from the same engine do shift. The diagonal test
    // comes first, so self ratings use up no deviate.
    for (int i = 1; i <= persons; ++i)
      for (int j = 1; j <= persons; ++j)
        if (i != j && uniformDeviate(engine) < missingRate_) missing.setMissing(i, j);
  }
}

}  // namespace kolvan
