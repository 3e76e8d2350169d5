#include "estimation/RemlFit.h"

#include <algorithm>
#include <array>
#include <boost/math/special_functions/gamma.hpp>
#include <cmath>
#include <optional>
#include <string>
#include <thread>

#include "estimation/IncompleteGroup.h"
#include "estimation/RemlGroupAlgebra.h"

namespace kolvan {

namespace {

using namespace reml;

// What a pass over the groups computes at a point.
struct PassRequest {
  bool derivatives = false;
  bool information = false;
  std::vector<int> inactiveEffects;
};

struct GroupPass {
  bool ok = false;
  GroupTerms terms;
  MatrixXd information;
  std::vector<InactiveEffectScore> inactive;
};

struct PassSums {
  double logLikelihood = 0.0;
  VectorXd score;
  MatrixXd averageInformation;
  MatrixXd information;
  std::vector<InactiveEffectScore> inactive;
};

// A group's moment estimates as covariance matrices, when it has them.
struct GroupMoments {
  bool present = false;
  Eigen::Matrix4d person = Eigen::Matrix4d::Zero();
  Eigen::Matrix4d relationship = Eigen::Matrix4d::Zero();
};

struct Study {
  int variables = 1;
  std::vector<PreparedGroup> groups;
  int ratings = 0;
  double scale = 0.0;  // the largest within-group variance of a variable, averaged over groups
  std::vector<GroupMoments> moments;  // per group; empty until momentsOf fills it
};

Study studyOf(std::vector<PreparedGroup> groups, int variables) {
  Study study;
  study.variables = variables;
  study.groups = std::move(groups);
  std::array<double, 2> variance{};
  for (const PreparedGroup& group : study.groups)
    for (int q = 0; q < variables; ++q) {
      study.ratings += group.ratings[std::size_t(q)];
      variance[std::size_t(q)] += group.variance[std::size_t(q)];
    }
  if (study.groups.empty()) throw RemlError("no groups to fit");
  study.scale = std::max(variance[0], variance[1]) / double(study.groups.size());
  return study;
}

Study prepareStudy(const std::vector<RemlGroupData>& data, int variables, int firstNumber) {
  std::vector<PreparedGroup> groups;
  for (std::size_t g = 0; g < data.size(); ++g)
    groups.push_back(prepareGroup(data[g], variables, firstNumber + static_cast<int>(g)));
  return studyOf(std::move(groups), variables);
}

// Runs work(g) for every g < count on up to `threads` threads, g = worker, worker + threads, ...
template <typename Work>
void forEachIndex(std::size_t count, int threads, const Work& work) {
  const int used = std::clamp(threads, 1, std::max(1, static_cast<int>(count)));
  auto run = [&](int worker) {
    for (std::size_t g = std::size_t(worker); g < count; g += std::size_t(used)) work(g);
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < used; ++t) pool.emplace_back(run, t);
  run(0);
  for (std::thread& thread : pool) thread.join();
}

const std::string kEstimable =
    " (a group's own fit needs at least 4 persons and, for each variable, 7 ratings and one "
    "dyad rated both ways)";

// A group alone must carry every component; in a pooled fit each group needs only its means.
void requireEstimable(const Study& study, bool ownFit) {
  const int Q = study.variables;
  const int K = static_cast<int>(parametersOf(Q).size());
  for (const PreparedGroup& group : study.groups) {
    const std::string name = "group " + std::to_string(group.number);
    for (int q = 0; q < Q; ++q) {
      if (group.ratings[std::size_t(q)] == 0)
        throw RemlError(name + " has no observed rating" +
                        (Q == 2 ? " of variable " + std::to_string(q + 1) : std::string()));
      if (!ownFit) continue;
      bool bothWays = false;
      for (const Dyad& dyad : group.dyads)
        bothWays = bothWays || ((dyad.mask >> (2 * q)) & 3u) == 3u;
      if (group.persons < 4 || group.ratings[std::size_t(q)] < 7 || !bothWays)
        throw RemlError(name + " has too few observed ratings to estimate its components" +
                        kEstimable);
    }
    if (!(group.variance[0] > 0.0) || (Q == 2 && !(group.variance[1] > 0.0)))
      if (ownFit) throw RemlError(name + ": every rating of a variable has the same value");
  }
  if (study.ratings - Q * static_cast<int>(study.groups.size()) <= K)
    throw RemlError("too few observed ratings to estimate the components");
  if (!(study.scale > 0.0)) throw RemlError("every rating of a variable has the same value");
}

class StudyEvaluator {
 public:
  StudyEvaluator(const Study& study, int threads)
      : study_(study),
        threads_(std::clamp(threads, 1, std::max(1, static_cast<int>(study.groups.size())))),
        evaluators_(static_cast<std::size_t>(threads_)),
        passes_(study.groups.size()) {}

  // False when the point is outside the admissible region or a V_k is singular there.
  bool run(const ModelPoint& point, const PassRequest& request, PassSums& sums) {
    // Each group evaluator keeps the work of its last group: with one group per evaluator, a
    // pass at the point of the last pass reuses what that pass computed and goes on from it for
    // the rest. The information and the scores of the effects outside the model need C^-1 and
    // P y but neither the score nor the average information.
    const Work need = request.derivatives ? Work::Derivatives
                      : request.information || !request.inactiveEffects.empty() ? Work::Inverse
                                                                                 : Work::Value;
    const bool samePoint = lastValid_ && study_.groups.size() <= evaluators_.size() &&
                           point.active == last_.active && point.theta == last_.theta;
    const bool reuse = samePoint && need != Work::Value && lastWork_ >= need;
    const bool extend = samePoint && need != Work::Value && lastWork_ < need;
    if (!reuse && !extend) {
      lastValid_ = false;
      lastWork_ = Work::Value;
      if (!buildPointAlgebra(point, study_.scale, algebra_)) return false;
      last_ = point;
    }
    auto work = [&](int worker) {
      GroupEvaluator& evaluator = evaluators_[std::size_t(worker)];
      for (std::size_t g = std::size_t(worker); g < study_.groups.size();
           g += std::size_t(threads_)) {
        GroupPass& pass = passes_[g];
        const PreparedGroup& group = study_.groups[g];
        if (!reuse && !extend)
          pass.ok = evaluator.evaluate(group, algebra_, need == Work::Derivatives, pass.terms);
        if (!pass.ok) continue;
        if (extend && need == Work::Derivatives)
          pass.ok = lastWork_ == Work::Inverse
                        ? evaluator.addScoreAndAverageInformation(group, algebra_, pass.terms)
                        : evaluator.addDerivatives(group, algebra_, pass.terms);
        else if (!reuse && need == Work::Inverse)
          evaluator.addInverse(group, algebra_);
        if (!pass.ok) continue;
        if (request.information) pass.information = evaluator.expectedInformation(group, algebra_);
        pass.inactive.clear();
        for (const int effect : request.inactiveEffects)
          pass.inactive.push_back(evaluator.inactiveEffect(group, algebra_, effect));
      }
    };
    if (threads_ == 1) {
      work(0);
    } else {
      std::vector<std::thread> pool;
      for (int t = 1; t < threads_; ++t) pool.emplace_back(work, t);
      work(0);
      for (std::thread& thread : pool) thread.join();
    }
    lastValid_ = true;
    if (!reuse) lastWork_ = need;
    // Sums in the order of the groups, whatever the threads.
    const int K = static_cast<int>(parametersOf(study_.variables).size());
    sums.logLikelihood = 0.0;
    sums.score = VectorXd::Zero(K);
    sums.averageInformation = MatrixXd::Zero(K, K);
    sums.information = MatrixXd::Zero(K, K);
    sums.inactive.assign(request.inactiveEffects.size(), {});
    for (const GroupPass& pass : passes_) {
      if (!pass.ok) return false;
      sums.logLikelihood += pass.terms.logLikelihood;
      if (request.derivatives) {
        sums.score += pass.terms.score;
        sums.averageInformation += pass.terms.averageInformation;
      }
      if (request.information) sums.information += pass.information;
      for (std::size_t e = 0; e < pass.inactive.size(); ++e) {
        sums.inactive[e].score += pass.inactive[e].score;
        sums.inactive[e].information += pass.inactive[e].information;
        for (std::size_t f = 0; f < 4; ++f)
          sums.inactive[e].covarianceScores[f] += pass.inactive[e].covarianceScores[f];
      }
    }
    return std::isfinite(sums.logLikelihood);
  }

  const PointAlgebra& algebra() const { return algebra_; }

 private:
  const Study& study_;
  int threads_;
  std::vector<GroupEvaluator> evaluators_;
  std::vector<GroupPass> passes_;
  PointAlgebra algebra_;
  // What the evaluators hold of a point: its likelihood, also C^-1 and P y, also the score and
  // the average information.
  enum class Work : unsigned char { Value, Inverse, Derivatives };
  ModelPoint last_;
  bool lastValid_ = false;  // the evaluators hold the work of last_ for their groups
  Work lastWork_ = Work::Value;
};

int parameterCount(int variables) { return static_cast<int>(parametersOf(variables).size()); }

// The parameter of the variance of person effect e, or of relationship slot s.
int varianceParameter(int variables, bool relationship, int slot) {
  const std::vector<Parameter>& parameters = parametersOf(variables);
  const int row = relationship ? slot & ~1 : slot;
  for (std::size_t k = 0; k < parameters.size(); ++k)
    if (parameters[k].relationship == relationship && parameters[k].row == row &&
        parameters[k].column == row)
      return static_cast<int>(k);
  return -1;
}

// Takes person effect e out of the model: its variance and covariances 0.
void deactivate(ModelPoint& point, int effect) {
  point.active &= ~(1u << effect);
  const std::vector<Parameter>& parameters = parametersOf(point.variables);
  for (std::size_t k = 0; k < parameters.size(); ++k)
    if (!parameters[k].relationship &&
        (parameters[k].row == effect || parameters[k].column == effect))
      point.theta(static_cast<Eigen::Index>(k)) = 0.0;
}

// Shrinks the correlations of a covariance matrix toward 0 (the variances kept) until the
// smallest eigenvalue of its correlation matrix is at least `floor`.
MatrixXd shrinkCorrelations(const MatrixXd& covariance, double floor) {
  const Eigen::Index m = covariance.rows();
  if (m <= 1) return covariance;
  const VectorXd sd = covariance.diagonal().cwiseSqrt();
  MatrixXd correlation = covariance.array() / (sd * sd.transpose()).array();
  const double smallest = Eigen::SelfAdjointEigenSolver<MatrixXd>(correlation).eigenvalues()(0);
  if (smallest >= floor) return covariance;
  const double weight = (floor - smallest) / (1.0 - smallest);
  correlation = (1.0 - weight) * correlation + weight * MatrixXd::Identity(m, m);
  return (correlation.array() * (sd * sd.transpose()).array()).matrix();
}

void setPersonCovariance(ModelPoint& point, const Eigen::Matrix4d& sigma) {
  const std::vector<Parameter>& parameters = parametersOf(point.variables);
  for (std::size_t k = 0; k < parameters.size(); ++k)
    if (!parameters[k].relationship)
      point.theta(Eigen::Index(k)) = sigma(parameters[k].row, parameters[k].column);
}

void setRelationshipCovariance(ModelPoint& point, const Eigen::Matrix4d& sigma) {
  const std::vector<Parameter>& parameters = parametersOf(point.variables);
  for (std::size_t k = 0; k < parameters.size(); ++k)
    if (parameters[k].relationship)
      point.theta(Eigen::Index(k)) = sigma(parameters[k].row, parameters[k].column);
}

// Moves moment estimates into the admissible region: a person effect whose variance is not
// positive starts outside the model; the others keep correlations whose matrix has eigenvalues
// of at least 0.05; a relationship variance below 5 percent of its variable's variance starts at
// half of it, and the relationship correlations are shrunk the same way.
ModelPoint admissibleStart(const Eigen::Matrix4d& person, const Eigen::Matrix4d& relationship,
                           int variables, const std::array<double, 2>& variance,
                           unsigned forbidden) {
  const int slots = 2 * variables;
  ModelPoint point;
  point.variables = variables;
  point.theta = VectorXd::Zero(parameterCount(variables));
  std::vector<int> active;
  for (int e = 0; e < slots; ++e) {
    const double v = person(e, e);
    if (v > 1e-6 * variance[std::size_t(e / 2)] && !(forbidden >> e & 1u)) active.push_back(e);
  }
  MatrixXd activeCovariance(active.size(), active.size());
  for (std::size_t k = 0; k < active.size(); ++k)
    for (std::size_t l = 0; l < active.size(); ++l)
      activeCovariance(Eigen::Index(k), Eigen::Index(l)) = person(active[k], active[l]);
  activeCovariance = shrinkCorrelations(activeCovariance, 0.05);
  Eigen::Matrix4d sigma = Eigen::Matrix4d::Zero();
  for (std::size_t k = 0; k < active.size(); ++k) {
    point.active |= 1u << active[k];
    for (std::size_t l = 0; l < active.size(); ++l)
      sigma(active[k], active[l]) = activeCovariance(Eigen::Index(k), Eigen::Index(l));
  }
  setPersonCovariance(point, sigma);
  MatrixXd g = relationship.topLeftCorner(slots, slots);
  for (int s = 0; s < slots; ++s) {
    const double floor = 0.05 * variance[std::size_t(s / 2)];
    if (!(g(s, s) >= floor)) {
      g.row(s).setZero();
      g.col(s).setZero();
      g(s, s) = 0.5 * variance[std::size_t(s / 2)];
    }
  }
  // Keep the symmetry of the two directions of a dyad.
  for (int s = 0; s < slots; s += 2) g(s + 1, s + 1) = g(s, s);
  g = shrinkCorrelations(g, 0.05);
  Eigen::Matrix4d gFull = Eigen::Matrix4d::Zero();
  gFull.topLeftCorner(slots, slots) = g;
  setRelationshipCovariance(point, gFull);
  return point;
}

// The moment estimates of a group as covariance matrices; false when the group has none.
bool momentMatrices(const PreparedGroup& group, Eigen::Matrix4d& person,
                    Eigen::Matrix4d& relationship) {
  const int Q = group.variables;
  const int n = group.persons;
  // In units of each variable's standard deviation: the imputation stops on an absolute change,
  // and the start must not depend on the unit of the scores.
  std::array<double, 2> unit{1.0, 1.0};
  for (int q = 0; q < Q; ++q) unit[std::size_t(q)] = std::sqrt(group.variance[std::size_t(q)]);
  if (!(unit[0] > 0.0 && unit[std::size_t(Q - 1)] > 0.0)) return false;
  std::vector<RatingTable> tables(static_cast<std::size_t>(Q), RatingTable(n));
  for (const Dyad& dyad : group.dyads)
    for (int slot = 0; slot < 2 * Q; ++slot) {
      if (!(dyad.mask >> slot & 1u)) continue;
      const int actor = (slot & 1) ? dyad.second : dyad.first;
      const int partner = (slot & 1) ? dyad.first : dyad.second;
      tables[std::size_t(slot / 2)](actor + 1, partner + 1) =
          dyad.values[std::size_t(slot)] / unit[std::size_t(slot / 2)];
    }
  IncompleteGroupEstimate estimate;
  try {
    estimate = estimateIncompleteGroup(tables, 1);
  } catch (const IncompleteGroupError&) {
    return false;
  }
  if (estimate.excluded) return false;
  const IncompleteGroupComponents& c = estimate.components;
  person.setZero();
  relationship.setZero();
  for (int u = 1; u <= Q; ++u)
    for (int v = 1; v <= Q; ++v) {
      const int hi = std::max(u, v);
      const int lo = std::min(u, v);
      const int a = 2 * (u - 1);
      const int b = 2 * (v - 1);
      person(a, b) = c.actorActor(hi, lo);
      person(a + 1, b + 1) = c.partnerPartner(hi, lo);
      person(a, b + 1) = c.actorPartner(u, v);
      person(b + 1, a) = c.actorPartner(u, v);
      relationship(a, b) = relationship(a + 1, b + 1) = c.relationshipIntra(hi, lo);
      relationship(a, b + 1) = relationship(a + 1, b) = c.relationshipInter(hi, lo);
    }
  for (int s = 0; s < 2 * Q; ++s)
    for (int t = 0; t < 2 * Q; ++t) {
      const double factor = unit[std::size_t(s / 2)] * unit[std::size_t(t / 2)];
      person(s, t) *= factor;
      relationship(s, t) *= factor;
    }
  return person.allFinite() && relationship.allFinite();
}

void fillMoments(Study& study, int threads) {
  if (study.moments.size() == study.groups.size()) return;
  study.moments.assign(study.groups.size(), {});
  forEachIndex(study.groups.size(), threads, [&](std::size_t g) {
    GroupMoments& m = study.moments[g];
    m.present = momentMatrices(study.groups[g], m.person, m.relationship);
  });
}

// The start of a fit: the groups' moment estimates, averaged with weights n - 1.
ModelPoint momentStart(const Study& study) {
  const int Q = study.variables;
  Eigen::Matrix4d person = Eigen::Matrix4d::Zero();
  Eigen::Matrix4d relationship = Eigen::Matrix4d::Zero();
  double weights = 0.0;
  std::array<double, 2> variance{};
  for (std::size_t k = 0; k < study.groups.size(); ++k) {
    const PreparedGroup& group = study.groups[k];
    for (int q = 0; q < Q; ++q) variance[std::size_t(q)] += group.variance[std::size_t(q)];
    const GroupMoments& moments = study.moments[k];
    if (!moments.present) continue;
    const double w = group.persons - 1.0;
    person += w * moments.person;
    relationship += w * moments.relationship;
    weights += w;
  }
  for (double& v : variance) v /= double(study.groups.size());
  if (weights > 0.0) {
    person /= weights;
    relationship /= weights;
  } else {
    for (int q = 0; q < Q; ++q) {
      person(2 * q, 2 * q) = person(2 * q + 1, 2 * q + 1) = 0.2 * variance[std::size_t(q)];
      relationship(2 * q, 2 * q) = relationship(2 * q + 1, 2 * q + 1) =
          0.5 * variance[std::size_t(q)];
    }
  }
  return admissibleStart(person, relationship, Q, variance, 0u);
}

// Raises the eigenvalues of the active person covariance and of the relationship covariance to
// at least 1e-7 of their largest (which keeps the symmetry of a dyad's two directions).
bool projectIntoRegion(ModelPoint& point) {
  const int slots = 2 * point.variables;
  auto lift = [](MatrixXd& sigma) {
    Eigen::SelfAdjointEigenSolver<MatrixXd> eigen(sigma);
    if (eigen.info() != Eigen::Success) return false;
    const double largest = eigen.eigenvalues().maxCoeff();
    if (!(largest > 0.0)) return false;
    const VectorXd lifted = eigen.eigenvalues().cwiseMax(1e-7 * largest);
    sigma = eigen.eigenvectors() * lifted.asDiagonal() * eigen.eigenvectors().transpose();
    return true;
  };
  const Eigen::Matrix4d person = personCovariance(point);
  std::vector<int> active;
  for (int e = 0; e < slots; ++e)
    if (point.active >> e & 1u) active.push_back(e);
  MatrixXd block(active.size(), active.size());
  for (std::size_t k = 0; k < active.size(); ++k)
    for (std::size_t l = 0; l < active.size(); ++l)
      block(Eigen::Index(k), Eigen::Index(l)) = person(active[k], active[l]);
  if (!active.empty() && !lift(block)) return false;
  Eigen::Matrix4d liftedPerson = Eigen::Matrix4d::Zero();
  for (std::size_t k = 0; k < active.size(); ++k)
    for (std::size_t l = 0; l < active.size(); ++l)
      liftedPerson(active[k], active[l]) = block(Eigen::Index(k), Eigen::Index(l));
  setPersonCovariance(point, liftedPerson);
  MatrixXd g = relationshipCovariance(point).topLeftCorner(slots, slots);
  if (!lift(g)) return false;
  Eigen::Matrix4d liftedRelationship = Eigen::Matrix4d::Zero();
  liftedRelationship.topLeftCorner(slots, slots) = g;
  setRelationshipCovariance(point, liftedRelationship);
  return true;
}

// With derivatives, a pass whose step is likely the last also scores the effects outside the
// model.
const PassRequest& withInactive(PassRequest& request, const ModelPoint& point, unsigned forbidden,
                                double promised, double tolerance);

int personParameterOf(int variables, int e, int f);

struct Maximum {
  ModelPoint point;
  double logLikelihood = 0.0;
  int iterations = 0;
  bool onEdge = false;          // an effect came back on the edge: not a maximum yet
  MatrixXd averageInformation;  // at the maximum
};

// The person effects outside the model at a point that may come back into it.
std::vector<int> inactiveEffects(const ModelPoint& point, unsigned forbidden) {
  std::vector<int> effects;
  for (int e = 0; e < 2 * point.variables; ++e)
    if (!(point.active >> e & 1u) && !(forbidden >> e & 1u)) effects.push_back(e);
  return effects;
}

std::string studyName(const Study& study) {
  return study.groups.size() == 1 ? "group " + std::to_string(study.groups[0].number)
                                  : std::string("the pooled groups");
}

// The variances of the scores of each variable within the groups, averaged over the groups.
std::array<double, 2> meanVariances(const Study& study) {
  std::array<double, 2> variance{};
  for (const PreparedGroup& group : study.groups)
    for (int q = 0; q < study.variables; ++q)
      variance[std::size_t(q)] += group.variance[std::size_t(q)] / double(study.groups.size());
  return variance;
}

// A step promising a gain within this many tolerances is likely the last: its evaluation also
// scores the effects outside the model.
constexpr double kLastStep = 1000.0;

const PassRequest& withInactive(PassRequest& request, const ModelPoint& point, unsigned forbidden,
                                double promised, double tolerance) {
  request.inactiveEffects.clear();
  if (request.derivatives && promised <= kLastStep * tolerance)
    request.inactiveEffects = inactiveEffects(point, forbidden);
  return request;
}

// An effect e out of the model whose covariance scores c with the active effects are not 0 can
// come back on the edge of the admissible region: as the combination t Sigma_a^-1 c of the
// active effects, Sigma_ea = t c, Sigma_ee = t^2 c'Sigma_a^-1 c (and 1e-3 of that more, inside),
// which gains t c'c to first order. t is halved from a start whose variance is the active
// effects' mean variance until ell improves by more than the tolerance.
bool returnAlongCovariances(StudyEvaluator& evaluator, const Study& study,
                            const InactiveEffectScore& scores, int effect, double tolerance,
                            const PassSums& current, ModelPoint& point, double& logLikelihood) {
  const int Q = study.variables;
  std::vector<int> active;
  for (int f = 0; f < 2 * Q; ++f)
    if (point.active >> f & 1u) active.push_back(f);
  if (active.empty()) return false;
  const Eigen::Matrix4d sigma = personCovariance(point);
  const Eigen::Index a = static_cast<Eigen::Index>(active.size());
  MatrixXd block(a, a);
  VectorXd c(a);
  double meanVariance = 0.0;
  for (Eigen::Index i = 0; i < a; ++i) {
    c(i) = scores.covarianceScores[std::size_t(active[std::size_t(i)])];
    meanVariance += sigma(active[std::size_t(i)], active[std::size_t(i)]) / double(a);
    for (Eigen::Index j = 0; j < a; ++j)
      block(i, j) = sigma(active[std::size_t(i)], active[std::size_t(j)]);
  }
  if (!(c.squaredNorm() > 0.0)) return false;
  const VectorXd beta = block.ldlt().solve(c);  // per unit of t
  const double variancePerT2 = c.dot(beta);
  if (!(variancePerT2 > 0.0)) return false;
  // The first trial maximises the model t c'c + t^2 q s_v - 1/2 t^4 q^2 I_ee of the gain (q the
  // variance per t^2, s_v and I_ee the variance's score and information at 0), within the
  // active effects' mean variance.
  const double q = variancePerT2;
  double t = std::sqrt(meanVariance / q);
  double best = -1.0;
  for (double u = t; u > 1e-12 * t; u *= 0.7) {
    const double gain = u * c.squaredNorm() + u * u * q * scores.score -
                        0.5 * std::pow(u, 4) * q * q * scores.information;
    if (gain > best) {
      best = gain;
      t = u;
    }
  }
  PassRequest plain;
  PassSums trial;
  for (int halving = 0; halving < 30; ++halving, t *= 0.5) {
    ModelPoint next = point;
    next.active |= 1u << effect;
    next.theta(varianceParameter(Q, false, effect)) = 1.001 * t * t * variancePerT2;
    for (Eigen::Index i = 0; i < a; ++i)
      next.theta(personParameterOf(Q, effect, active[std::size_t(i)])) = t * c(i);
    if (!evaluator.run(next, plain, trial)) continue;
    if (trial.logLikelihood > current.logLikelihood + tolerance) {
      point = next;
      logLikelihood = trial.logLikelihood;
      return true;
    }
  }
  return false;
}

// Average-information scoring from `start`, with the person effects in `forbidden` held out.
// Converged when an accepted step changed ell by at most the tolerance, or when the next step
// promises no more than that (it is then not taken).
Maximum maximise(StudyEvaluator& evaluator, const Study& study, ModelPoint point,
                 unsigned forbidden, const RemlOptions& options) {
  const int K = parameterCount(study.variables);
  const double tolerance = options.tolerance * double(study.ratings);
  PassRequest request;
  request.derivatives = true;
  PassSums current;
  if (!evaluator.run(point, request, current))
    throw RemlError(studyName(study) +
                    ": the covariance matrix of the scores is singular at the start values");
  std::vector<int> scoredInactive;  // the effects outside the model that `current` scored
  Maximum result;
  int reactivations = 0;
  int edgeSteps = 0;
  std::vector<int> correctedFree;  // the free parameters of `correction`
  MatrixXd correction;
  VectorXd lastStep;  // the last accepted step over them, and the score before it
  VectorXd lastScore;
  double lastGainRatio = 1.0;
  for (;;) {
    if (result.iterations >= options.iterationLimit)
      throw RemlError(studyName(study) + ": the likelihood estimates did not converge in " +
                      std::to_string(options.iterationLimit) + " iterations");
    std::vector<int> free;
    for (int k = 0; k < K; ++k)
      if (isFree(point, k)) free.push_back(k);
    const Eigen::Index F = static_cast<Eigen::Index>(free.size());
    MatrixXd ai(F, F);
    VectorXd score(F);
    for (Eigen::Index f = 0; f < F; ++f) {
      score(f) = current.score(free[std::size_t(f)]);
      for (Eigen::Index g = 0; g < F; ++g)
        ai(f, g) = current.averageInformation(free[std::size_t(f)], free[std::size_t(g)]);
    }
    // The average information is the expected curvature of ell where the model holds; where it
    // does not (a model without an effect the scores have), the steps converge only linearly.
    // A symmetric rank-one correction learns the difference from the scores of the steps taken.
    if (free != correctedFree) {
      correction = MatrixXd::Zero(F, F);
      correctedFree = free;
    } else if (lastStep.size() == F) {
      VectorXd scoreChange(F);
      for (Eigen::Index f = 0; f < F; ++f) scoreChange(f) = lastScore(f) - score(f);
      const VectorXd residual = scoreChange - (ai + correction) * lastStep;
      const double denominator = residual.dot(lastStep);
      if (std::abs(denominator) > 1e-8 * residual.norm() * lastStep.norm())
        correction += residual * residual.transpose() / denominator;
    }
    lastStep.resize(0);
    // Used once the gains fall short of the promises (the quadratic model misses).
    const bool corrected = lastGainRatio > 1.05 || lastGainRatio < 0.95;
    Eigen::LDLT<MatrixXd> solver(corrected ? MatrixXd(ai + correction) : ai);
    VectorXd step = solver.solve(score);
    if (corrected && (solver.info() != Eigen::Success || !step.allFinite() ||
                      !(solver.vectorD().minCoeff() > 0.0))) {
      correction.setZero();
      solver.compute(ai);
      step = solver.solve(score);
    }
    if (solver.info() != Eigen::Success || !step.allFinite() ||
        !(solver.vectorD().minCoeff() > 0.0)) {
      // Not positive definite: a ridge of 1e-8 of the diagonal.
      const double ridge = 1e-8 * std::max(ai.diagonal().cwiseAbs().maxCoeff(), 1e-300);
      step = (ai + ridge * MatrixXd::Identity(F, F)).ldlt().solve(score);
    }
    // The gain the quadratic model promises.
    const double promised = 0.5 * step.dot(score);
    double change = 0.0;
    if (!(promised <= tolerance)) {
      ++result.iterations;
      bool accepted = false;
      bool projected = false;
      PassSums candidate;
      PassRequest trial;
      ModelPoint next;
      double length = 1.0;
      int halving = 0;
      for (; halving < 40 && !accepted; ++halving, length *= 0.5) {
        next = point;
        for (Eigen::Index f = 0; f < F; ++f) next.theta(free[std::size_t(f)]) += length * step(f);
        for (int e = 0; e < 2 * study.variables; ++e)
          if ((next.active >> e & 1u) &&
              !(next.theta(varianceParameter(study.variables, false, e)) > 0.0))
            deactivate(next, e);
        // The full step is evaluated with its derivatives (it is usually taken); shorter ones
        // first without.
        trial = PassRequest{};
        trial.derivatives = halving == 0;
        bool inside = evaluator.run(next, withInactive(trial, next, forbidden, promised, tolerance),
                                    candidate);
        if (!inside) {
          // Outside the region: onto its edge (correlations of +-1 approached, not reached).
          inside = projectIntoRegion(next) &&
                   evaluator.run(next, withInactive(trial, next, forbidden, promised, tolerance),
                                 candidate);
          projected = projected || inside;
        }
        if (!inside) continue;
        accepted = candidate.logLikelihood >= current.logLikelihood - tolerance;
      }
      if (accepted) {
        change = candidate.logLikelihood - current.logLikelihood;
        lastStep.resize(F);
        for (Eigen::Index f = 0; f < F; ++f)
          lastStep(f) = next.theta(free[std::size_t(f)]) - point.theta(free[std::size_t(f)]);
        lastScore = score;
        lastGainRatio = halving == 1 ? change / promised : 1.0;
        point = next;
        // Twice held back by the edge of singular person covariances: the steps in the Cholesky
        // factor go on from here.
        edgeSteps = projected ? edgeSteps + 1 : 0;
        if (edgeSteps >= 2 && std::abs(change) > tolerance) {
          result.point = point;
          result.logLikelihood = candidate.logLikelihood;
          result.averageInformation = current.averageInformation;
          result.onEdge = true;
          return result;
        }
        if (!trial.derivatives) {
          // A shorter step: its derivatives now.
          trial.derivatives = true;
          withInactive(trial, point, forbidden, std::abs(change), tolerance);
          if (!evaluator.run(point, trial, candidate))
            throw RemlError(studyName(study) + ": the covariance matrix of the scores is singular");
        }
        current = candidate;
        scoredInactive = trial.inactiveEffects;
      }
      if (std::abs(change) > tolerance) continue;
    }
    // Converged in the effects of the model; an effect outside it comes back when the score of
    // its variance at 0 promises more than the tolerance, or along its covariances.
    const std::vector<int> outside = inactiveEffects(point, forbidden);
    bool reactivated = false;
    if (!outside.empty() && reactivations < 4 * study.variables) {
      // The scores of the effects outside need C^-1 and P y, not the derivatives again.
      PassRequest check;
      check.inactiveEffects = outside;
      PassSums scores;
      const bool scored = scoredInactive == outside ? (scores = current, true)
                                                    : evaluator.run(point, check, scores);
      if (scored) {
        for (std::size_t k = 0; k < outside.size() && !reactivated; ++k) {
          const InactiveEffectScore& s = scores.inactive[k];
          const int e = outside[k];
          if (s.score > 0.0 && s.information > 0.0 &&
              0.5 * s.score * s.score / s.information > tolerance) {
            point.active |= 1u << e;
            point.theta(varianceParameter(study.variables, false, e)) = s.score / s.information;
            reactivated = true;
          } else if (returnAlongCovariances(evaluator, study, s, e, tolerance, current, point,
                                            result.logLikelihood)) {
            // Back on the edge: the steps in the Cholesky factor go on from there.
            result.point = point;
            result.averageInformation = current.averageInformation;
            result.onEdge = true;
            return result;
          }
        }
      }
    }
    if (reactivated) {
      ++reactivations;
      request.inactiveEffects.clear();
      if (!evaluator.run(point, request, current))
        throw RemlError(studyName(study) + ": the covariance matrix of the scores is singular");
      scoredInactive.clear();
      continue;
    }
    result.point = point;
    result.logLikelihood = current.logLikelihood;
    result.averageInformation = current.averageInformation;
    return result;
  }
}

const char* const kSingularEdge =
    "the covariance matrix of these effects is singular at the estimate (correlations of +-1)";

// Whether the active person covariance (or the relationship covariance) has a correlation
// matrix with an eigenvalue below `floor`: singular at 1e-5, near the edge at 1e-2.
bool singularCorrelations(const ModelPoint& point, bool relationship, double floor = 1e-5) {
  const int slots = 2 * point.variables;
  const Eigen::Matrix4d sigma =
      relationship ? relationshipCovariance(point) : personCovariance(point);
  std::vector<int> kept;
  for (int e = 0; e < slots; ++e)
    if (relationship || (point.active >> e & 1u)) kept.push_back(e);
  if (kept.size() < 2) return false;
  MatrixXd correlation(kept.size(), kept.size());
  for (std::size_t k = 0; k < kept.size(); ++k)
    for (std::size_t l = 0; l < kept.size(); ++l)
      correlation(Eigen::Index(k), Eigen::Index(l)) =
          sigma(kept[k], kept[l]) / std::sqrt(sigma(kept[k], kept[k]) * sigma(kept[l], kept[l]));
  return Eigen::SelfAdjointEigenSolver<MatrixXd>(correlation).eigenvalues()(0) < floor;
}

// The person parameter of the entry (e, f) of Sigma_p.
int personParameterOf(int variables, int e, int f) {
  const std::vector<Parameter>& parameters = parametersOf(variables);
  const int row = std::min(e, f);
  const int column = std::max(e, f);
  for (std::size_t k = 0; k < parameters.size(); ++k)
    if (!parameters[k].relationship && parameters[k].row == row && parameters[k].column == column)
      return static_cast<int>(k);
  return -1;
}

// Scoring in the entries of Sigma_p moves along the edge where the active person covariance is
// singular (a correlation of +-1) by projected steps and can stop short of the maximum there.
// From such an end the entries of its Cholesky factor L (Sigma_p = L L', every L admissible)
// and the relationship entries are the parameters: Newton steps with the average information
// carried through the map plus the map's curvature times the score. A diagonal entry of L stays
// at least sqrt(1e-9) of its row (the unique variance 1e-9 of the variance), on the edge to
// within the tolerance.
Maximum polishOnEdge(StudyEvaluator& evaluator, const Study& study, Maximum maximum,
                     const RemlOptions& options) {
  const int Q = study.variables;
  const int K = parameterCount(Q);
  const std::vector<Parameter>& parameters = parametersOf(Q);
  const double tolerance = options.tolerance * double(study.ratings);
  std::vector<int> active;
  for (int e = 0; e < 2 * Q; ++e)
    if (maximum.point.active >> e & 1u) active.push_back(e);
  const int a = static_cast<int>(active.size());
  if (a < 2) return maximum;
  const Eigen::Matrix4d sigma = personCovariance(maximum.point);
  MatrixXd block(a, a);
  for (int i = 0; i < a; ++i)
    for (int j = 0; j < a; ++j) block(i, j) = sigma(active[std::size_t(i)], active[std::size_t(j)]);
  Eigen::LLT<MatrixXd> factor(block);
  if (factor.info() != Eigen::Success) return maximum;
  MatrixXd L = factor.matrixL();
  std::vector<std::pair<int, int>> entries;  // of L, i >= j
  std::vector<int> personParameters;         // of Sigma_p(i, j), same order
  for (int i = 0; i < a; ++i)
    for (int j = 0; j <= i; ++j) {
      entries.push_back({i, j});
      personParameters.push_back(
          personParameterOf(Q, active[std::size_t(i)], active[std::size_t(j)]));
    }
  std::vector<int> relationship;
  for (int k = 0; k < K; ++k)
    if (parameters[std::size_t(k)].relationship) relationship.push_back(k);
  const int nL = static_cast<int>(entries.size());
  const int nG = static_cast<int>(relationship.size());
  auto clamp = [](MatrixXd& m) {
    for (Eigen::Index i = 0; i < m.rows(); ++i) {
      const double floor = std::sqrt(1e-9 * m.row(i).squaredNorm());
      if (std::abs(m(i, i)) < floor) m(i, i) = floor;
    }
  };
  auto pointOf = [&](const MatrixXd& factorL, const VectorXd& g) {
    ModelPoint next = maximum.point;
    const MatrixXd product = factorL * factorL.transpose();
    for (int u = 0; u < nL; ++u)
      next.theta(personParameters[std::size_t(u)]) =
          product(entries[std::size_t(u)].first, entries[std::size_t(u)].second);
    for (int k = 0; k < nG; ++k) next.theta(relationship[std::size_t(k)]) = g(k);
    return next;
  };
  VectorXd g(nG);
  for (int k = 0; k < nG; ++k) g(k) = maximum.point.theta(relationship[std::size_t(k)]);
  clamp(L);
  ModelPoint point = pointOf(L, g);
  PassRequest request;
  request.derivatives = true;
  PassSums current;
  if (!evaluator.run(point, request, current)) return maximum;
  int iterations = maximum.iterations;
  for (;;) {
    if (iterations >= options.iterationLimit)
      throw RemlError(studyName(study) + ": the likelihood estimates did not converge in " +
                      std::to_string(options.iterationLimit) + " iterations");
    // d Sigma(i,j) / d L(c,d) = [i=c] L(j,d) + [j=c] L(i,d).
    MatrixXd J = MatrixXd::Zero(nL, nL);
    for (int u = 0; u < nL; ++u)
      for (int v = 0; v < nL; ++v) {
        const auto [i, j] = entries[std::size_t(u)];
        const auto [c, d] = entries[std::size_t(v)];
        J(u, v) = (i == c ? L(j, d) : 0.0) + (j == c ? L(i, d) : 0.0);
      }
    VectorXd personScore(nL);
    MatrixXd ai(nL + nG, nL + nG);
    MatrixXd aiPP(nL, nL), aiPG(nL, nG), aiGG(nG, nG);
    for (int u = 0; u < nL; ++u) {
      personScore(u) = current.score(personParameters[std::size_t(u)]);
      for (int v = 0; v < nL; ++v)
        aiPP(u, v) = current.averageInformation(personParameters[std::size_t(u)],
                                                personParameters[std::size_t(v)]);
      for (int k = 0; k < nG; ++k)
        aiPG(u, k) = current.averageInformation(personParameters[std::size_t(u)],
                                                relationship[std::size_t(k)]);
    }
    VectorXd relationshipScore(nG);
    for (int k = 0; k < nG; ++k) {
      relationshipScore(k) = current.score(relationship[std::size_t(k)]);
      for (int l = 0; l < nG; ++l)
        aiGG(k, l) =
            current.averageInformation(relationship[std::size_t(k)], relationship[std::size_t(l)]);
    }
    // The map's curvature: d2 Sigma(i,j) / dL(c,d) dL(e,f) = [d=f] ([i=c][j=e] + [i=e][j=c]).
    MatrixXd curvature = MatrixXd::Zero(nL, nL);
    for (int u = 0; u < nL; ++u) {
      const auto [i, j] = entries[std::size_t(u)];
      for (int v = 0; v < nL; ++v)
        for (int w = 0; w < nL; ++w) {
          const auto [c, d] = entries[std::size_t(v)];
          const auto [e, f] = entries[std::size_t(w)];
          if (d != f) continue;
          const double second = (i == c && j == e ? 1.0 : 0.0) + (i == e && j == c ? 1.0 : 0.0);
          curvature(v, w) += personScore(u) * second;
        }
    }
    VectorXd gradient(nL + nG);
    gradient.head(nL) = J.transpose() * personScore;
    gradient.tail(nG) = relationshipScore;
    ai.topLeftCorner(nL, nL) = J.transpose() * aiPP * J - curvature;
    ai.topRightCorner(nL, nG) = J.transpose() * aiPG;
    ai.bottomLeftCorner(nG, nL) = ai.topRightCorner(nL, nG).transpose();
    ai.bottomRightCorner(nG, nG) = aiGG;
    VectorXd delta;
    double ridge = 0.0;
    for (int attempt = 0; attempt < 30; ++attempt) {
      Eigen::LDLT<MatrixXd> solver(ai + ridge * MatrixXd::Identity(nL + nG, nL + nG));
      if (solver.info() == Eigen::Success && solver.vectorD().minCoeff() > 0.0) {
        delta = solver.solve(gradient);
        if (delta.allFinite()) break;
      }
      ridge = ridge == 0.0 ? 1e-8 * ai.diagonal().cwiseAbs().maxCoeff() : 10.0 * ridge;
      delta.resize(0);
    }
    if (delta.size() == 0) break;
    if (0.5 * delta.dot(gradient) <= tolerance) break;
    bool accepted = false;
    PassSums candidate;
    MatrixXd nextL;
    VectorXd nextG;
    ModelPoint next;
    double length = 1.0;
    for (int halving = 0; halving < 30 && !accepted; ++halving, length *= 0.5) {
      nextL = L;
      for (int u = 0; u < nL; ++u)
        nextL(entries[std::size_t(u)].first, entries[std::size_t(u)].second) += length * delta(u);
      clamp(nextL);
      nextG = g + length * delta.tail(nG);
      next = pointOf(nextL, nextG);
      // The full step with its derivatives, shorter ones first without.
      PassRequest trial;
      trial.derivatives = halving == 0;
      if (!evaluator.run(next, trial, candidate)) continue;
      accepted = candidate.logLikelihood >= current.logLikelihood - tolerance;
      if (accepted && !trial.derivatives && !evaluator.run(next, request, candidate))
        accepted = false;
    }
    if (!accepted) break;
    ++iterations;
    const double change = candidate.logLikelihood - current.logLikelihood;
    L = nextL;
    g = nextG;
    point = next;
    current = candidate;
    if (std::abs(change) <= tolerance) break;
  }
  maximum.onEdge = false;
  if (current.logLikelihood > maximum.logLikelihood) {
    maximum.point = point;
    maximum.logLikelihood = current.logLikelihood;
    maximum.averageInformation = current.averageInformation;
    maximum.iterations = iterations;
  }
  return maximum;
}

// The maximum, moved along the edge of singular person covariances when it ends there or near.
Maximum maximiseOverEdges(StudyEvaluator& evaluator, const Study& study, const ModelPoint& start,
                          unsigned forbidden, const RemlOptions& options) {
  const Maximum maximum = maximise(evaluator, study, start, forbidden, options);
  // Near the edge the projected steps may have stopped short of it.
  if (!maximum.onEdge && !singularCorrelations(maximum.point, false, 1e-2)) return maximum;
  return polishOnEdge(evaluator, study, maximum, options);
}

double normalUpperTail(double z) { return 0.5 * std::erfc(z / std::sqrt(2.0)); }

// P(chi2 with df degrees of freedom > x), x > 0; chi2 with 0 degrees of freedom is 0.
double chiSquaredUpperTail(int df, double x) {
  if (df == 0) return 0.0;
  return boost::math::gamma_q(0.5 * df, 0.5 * x);
}

// Where the fits of a study start, when something better than the moment estimates is known:
// the full model and the models without each person effect.
struct CovariancePair {
  Eigen::Matrix4d person = Eigen::Matrix4d::Zero();
  Eigen::Matrix4d relationship = Eigen::Matrix4d::Zero();
};

struct FitStarts {
  std::optional<ModelPoint> full;
  // The change of the covariances when a person effect leaves the model, as other fits saw it.
  std::array<std::optional<CovariancePair>, 4> withoutEffect;
};

// The maxima a fit reached: the full model's and, for each person effect tested, the model's
// without it.
struct FitMaxima {
  ModelPoint full;
  std::array<std::optional<ModelPoint>, 4> withoutEffect;
};

// The covariances at `point` with person effect `effect` taken out and what it gave to the
// scores of a dyad moved into the relationship covariance, so that every dyad's own 4 x 4 (or
// 2 x 2) covariance stays as it was: slot s of a dyad holds the first person's effect
// firstOf(s) and the second person's secondOf(s), and the effect's part of their covariance
// with slot t, sigma_p(firstOf(s), firstOf(t)) + sigma_p(secondOf(s), secondOf(t)) for the
// terms that hold the effect, joins sigma_g(s, t). (An actor variance joins the relationship
// variance, its covariance with the same variable's partner effect twice the reciprocity
// covariance.) Without the effect the model cannot tell persons apart by it, and its variance
// shows as relationship variance: near where the fit without it ends.
CovariancePair withEffectInDyads(const ModelPoint& point, int effect) {
  const auto firstOf = [](int slot) { return (slot & ~1) + (slot & 1); };
  const auto secondOf = [](int slot) { return (slot & ~1) + 1 - (slot & 1); };
  CovariancePair moved;
  moved.person = personCovariance(point);
  moved.relationship = relationshipCovariance(point);
  const int slots = 2 * point.variables;
  for (int s = 0; s < slots; ++s)
    for (int t = 0; t < slots; ++t)
      for (const auto& of : {+firstOf, +secondOf})
        if (of(s) == effect || of(t) == effect)
          moved.relationship(s, t) += moved.person(of(s), of(t));
  moved.person.row(effect).setZero();
  moved.person.col(effect).setZero();
  return moved;
}

// The start of the fit without person effect `effect`: the maximum moved as the same effect's
// removal moved other fits (the groups' own, for the pooled fit), else (one variable) the
// maximum with the effect's part of each dyad's covariance moved into the relationship
// covariance, else where the quadratic model of the likelihood at the maximum (the average
// information) puts the maximum without it, else the maximum with the effect taken out. (On the
// largest table the move into the dyads saves a fifth of the passes of a variable's refits; with
// two variables the quadratic model, which also moves the other effects' covariances, needs
// fewer.)
ModelPoint restrictedStart(const Study& study, const Maximum& maximum, int effect,
                           const std::optional<CovariancePair>& change) {
  const int Q = study.variables;
  const int K = parameterCount(Q);
  const ModelPoint& point = maximum.point;
  PointAlgebra trial;
  if (change) {
    const ModelPoint moved = admissibleStart(personCovariance(point) + change->person,
                                             relationshipCovariance(point) + change->relationship,
                                             Q, meanVariances(study), 1u << effect);
    if (buildPointAlgebra(moved, study.scale, trial)) return moved;
  } else if (Q == 1) {
    const CovariancePair inDyads = withEffectInDyads(point, effect);
    const ModelPoint moved = admissibleStart(inDyads.person, inDyads.relationship, Q,
                                             meanVariances(study), 1u << effect);
    if (buildPointAlgebra(moved, study.scale, trial)) return moved;
  }
  ModelPoint start = point;
  deactivate(start, effect);
  std::vector<int> kept;
  std::vector<int> removed;
  for (int j = 0; j < K; ++j) {
    if (isFree(start, j))
      kept.push_back(j);
    else if (isFree(point, j))
      removed.push_back(j);
  }
  MatrixXd ikk(kept.size(), kept.size());
  MatrixXd ikr(kept.size(), removed.size());
  VectorXd shift(removed.size());
  for (std::size_t a = 0; a < kept.size(); ++a) {
    for (std::size_t b = 0; b < kept.size(); ++b)
      ikk(Eigen::Index(a), Eigen::Index(b)) = maximum.averageInformation(kept[a], kept[b]);
    for (std::size_t b = 0; b < removed.size(); ++b)
      ikr(Eigen::Index(a), Eigen::Index(b)) = maximum.averageInformation(kept[a], removed[b]);
  }
  for (std::size_t b = 0; b < removed.size(); ++b) shift(Eigen::Index(b)) = point.theta(removed[b]);
  const VectorXd predicted = ikk.ldlt().solve(ikr * shift);
  ModelPoint predictedStart = start;
  for (std::size_t a = 0; a < kept.size(); ++a)
    predictedStart.theta(kept[a]) += predicted(Eigen::Index(a));
  for (int e = 0; e < 2 * Q; ++e)
    if ((predictedStart.active >> e & 1u) &&
        !(predictedStart.theta(varianceParameter(Q, false, e)) > 0.0))
      deactivate(predictedStart, e);
  if (predicted.allFinite() && (buildPointAlgebra(predictedStart, study.scale, trial) ||
                                (projectIntoRegion(predictedStart) &&
                                 buildPointAlgebra(predictedStart, study.scale, trial))))
    return predictedStart;
  return start;
}

RemlFitResult describeFit(StudyEvaluator& evaluator, const Study& study, const Maximum& maximum,
                          const RemlOptions& options, const FitStarts& starts, FitMaxima& maxima) {
  maxima.full = maximum.point;
  const int Q = study.variables;
  const std::vector<Parameter>& parameters = parametersOf(Q);
  const int K = parameterCount(Q);
  const ModelPoint& point = maximum.point;
  // A relationship variance near 0 leaves V (nearly) singular.
  for (int q = 0; q < Q; ++q)
    if (!(point.theta(varianceParameter(Q, true, 2 * q)) > 1e-8 * study.scale))
      throw RemlError(studyName(study) + ": the relationship variance" +
                      (Q == 2 ? " of variable " + std::to_string(q + 1) : std::string()) +
                      " goes to 0, leaving the covariance matrix of the scores singular");
  PassRequest request;
  request.information = true;
  PassSums sums;
  if (!evaluator.run(point, request, sums))
    throw RemlError(studyName(study) + ": the covariance matrix of the scores is singular");
  // On the edge where a covariance matrix is singular with positive variances (correlations of
  // +-1), the information of its entries says nothing useful: no standard errors there, and the
  // others' come from the information of the rest (those entries held where they are).
  const std::array<bool, 2> singular{singularCorrelations(point, false),
                                     singularCorrelations(point, true)};
  std::vector<int> free;
  for (int k = 0; k < K; ++k)
    if (isFree(point, k) && !singular[parameters[std::size_t(k)].relationship ? 1 : 0])
      free.push_back(k);
  MatrixXd covariance = MatrixXd::Zero(K, K);
  std::vector<char> withError(std::size_t(K), 0);  // the parameters covariance covers
  // The inverse information over `over`; false when it is singular.
  const auto invert = [&](const std::vector<int>& over) {
    const Eigen::Index F = static_cast<Eigen::Index>(over.size());
    if (F == 0) return false;
    MatrixXd information(F, F);
    for (Eigen::Index f = 0; f < F; ++f)
      for (Eigen::Index g = 0; g < F; ++g)
        information(f, g) = sums.information(over[std::size_t(f)], over[std::size_t(g)]);
    Eigen::SelfAdjointEigenSolver<MatrixXd> eigen(information);
    const VectorXd values = eigen.eigenvalues();
    if (eigen.info() != Eigen::Success || !(values(0) > 1e-12 * values(F - 1))) return false;
    const MatrixXd inverse = eigen.eigenvectors() * values.cwiseInverse().asDiagonal() *
                             eigen.eigenvectors().transpose();
    for (Eigen::Index f = 0; f < F; ++f) {
      withError[std::size_t(over[std::size_t(f)])] = 1;
      for (Eigen::Index g = 0; g < F; ++g)
        covariance(over[std::size_t(f)], over[std::size_t(g)]) = inverse(f, g);
    }
    return true;
  };
  // A person effect whose variance is nearly 0 can leave the information of the person entries
  // singular: the relationship entries then take theirs from their own information.
  if (!invert(free)) {
    std::vector<int> relationshipOnly;
    for (const int k : free)
      if (parameters[std::size_t(k)].relationship) relationshipOnly.push_back(k);
    if (relationshipOnly.size() < free.size()) invert(relationshipOnly);
  }

  RemlFitResult fit;
  fit.variables = Q;
  fit.groups = static_cast<int>(study.groups.size());
  fit.ratings = study.ratings;
  fit.iterations = maximum.iterations;
  fit.converged = true;
  fit.logLikelihood = maximum.logLikelihood;
  const Eigen::Matrix4d person = personCovariance(point);
  const Eigen::Matrix4d relationship = relationshipCovariance(point);
  for (int s = 0; s < 4; ++s)
    for (int t = 0; t < 4; ++t) {
      fit.personCovariance[std::size_t(s)][std::size_t(t)] = person(s, t);
      fit.relationshipCovariance[std::size_t(s)][std::size_t(t)] = relationship(s, t);
    }

  // Correlations first: a covariance at a correlation of +-1 lies on the boundary.
  std::vector<double> correlationValue(std::size_t(K), 0.0);
  for (int k = 0; k < K; ++k) {
    const Parameter& parameter = parameters[std::size_t(k)];
    if (parameter.row == parameter.column) continue;
    RemlCorrelation correlation;
    correlation.kind = parameter.kind;
    correlation.variable = parameter.variable;
    const int first = varianceParameter(Q, parameter.relationship, parameter.row);
    const int second = varianceParameter(Q, parameter.relationship, parameter.column);
    const double v1 = point.theta(first);
    const double v2 = point.theta(second);
    if (!(v1 > 0.0 && v2 > 0.0)) {
      correlation.undefinedReason = "an effect of this covariance has variance 0";
    } else {
      const double rho = point.theta(k) / std::sqrt(v1 * v2);
      correlationValue[std::size_t(k)] = rho;
      correlation.value = rho;
      if (withError[std::size_t(k)] && withError[std::size_t(first)] &&
          withError[std::size_t(second)]) {
        VectorXd gradient = VectorXd::Zero(K);
        gradient(k) = 1.0 / std::sqrt(v1 * v2);
        gradient(first) += -0.5 * rho / v1;
        gradient(second) += -0.5 * rho / v2;
        const double variance = gradient.dot(covariance * gradient);
        if (variance >= 0.0) correlation.standardError = std::sqrt(variance);
      }
      if (!correlation.standardError) correlation.undefinedReason = "no standard error";
    }
    fit.correlations.push_back(correlation);
  }

  for (int k = 0; k < K; ++k) {
    const Parameter& parameter = parameters[std::size_t(k)];
    RemlComponentEstimate c;
    c.kind = parameter.kind;
    c.variable = parameter.variable;
    c.estimate = point.theta(k);
    const bool free = isFree(point, k);
    const bool onSingularEdge = singular[parameter.relationship ? 1 : 0];
    c.onBoundary = !free || (onSingularEdge && parameter.row != parameter.column) ||
                   std::abs(correlationValue[std::size_t(k)]) > 1.0 - 1e-6;
    if (withError[std::size_t(k)] && covariance(k, k) > 0.0)
      c.standardError = std::sqrt(covariance(k, k));
    if (parameter.row != parameter.column) {
      c.test = RemlTestKind::TwoSidedWald;
      if (!free) {
        c.undefinedReason = "an effect of this covariance has variance 0";
      } else if (!c.standardError) {
        c.undefinedReason = onSingularEdge ? kSingularEdge : "the expected information is singular";
      } else {
        const double z = c.estimate / *c.standardError;
        c.statistic = z;
        c.p = 2.0 * normalUpperTail(std::abs(z));
      }
    } else if (parameter.relationship) {
      c.test = RemlTestKind::OneSidedWald;
      if (!c.standardError) {
        c.undefinedReason = onSingularEdge ? kSingularEdge : "the expected information is singular";
      } else {
        const double z = c.estimate / *c.standardError;
        c.statistic = z;
        c.p = normalUpperTail(z);
      }
    } else {
      c.test = RemlTestKind::LikelihoodRatio;
      const int effect = parameter.row;
      if (!free) {
        c.statistic = 0.0;
        c.p = 1.0;
      } else if (options.likelihoodRatioTests) {
        try {
          const ModelPoint start =
              restrictedStart(study, maximum, effect, starts.withoutEffect[std::size_t(effect)]);
          const Maximum restricted =
              maximiseOverEdges(evaluator, study, start, 1u << effect, options);
          maxima.withoutEffect[std::size_t(effect)] = restricted.point;
          const double ratio =
              std::max(0.0, 2.0 * (maximum.logLikelihood - restricted.logLikelihood));
          c.statistic = ratio;
          // The effect's covariances with the q other effects in the model leave with it: p
          // from the mixture 1/2 chi2(q) + 1/2 chi2(q + 1).
          int others = 0;
          for (int e = 0; e < 2 * Q; ++e)
            if (e != effect && (point.active >> e & 1u)) ++others;
          c.p = ratio > 0.0 ? 0.5 * chiSquaredUpperTail(others, ratio) +
                                  0.5 * chiSquaredUpperTail(others + 1, ratio)
                            : 1.0;
        } catch (const RemlError& error) {
          c.undefinedReason = std::string("the model without this effect: ") + error.what();
        }
      } else {
        c.undefinedReason = "likelihood-ratio tests not asked for";
      }
    }
    fit.components.push_back(std::move(c));
  }
  return fit;
}

RemlFitResult fitStudy(Study& study, const RemlOptions& options, const FitStarts& starts,
                       FitMaxima& maxima) {
  fillMoments(study, options.threads);
  StudyEvaluator evaluator(study, options.threads);
  const ModelPoint moments = momentStart(study);
  const ModelPoint* start = &moments;
  PointAlgebra trial;
  if (starts.full && buildPointAlgebra(*starts.full, study.scale, trial)) start = &*starts.full;
  const Maximum maximum = maximiseOverEdges(evaluator, study, *start, 0u, options);
  return describeFit(evaluator, study, maximum, options, starts, maxima);
}

RemlFitResult fitStudy(Study& study, const RemlOptions& options) {
  FitMaxima maxima;
  return fitStudy(study, options, FitStarts{}, maxima);
}

// The groups' covariance matrices at the given points (one per group, or none), averaged with
// weights n - 1.
std::optional<CovariancePair> averagedCovariances(const Study& study,
                                                  const std::vector<const ModelPoint*>& points) {
  CovariancePair average;
  double weights = 0.0;
  for (std::size_t k = 0; k < study.groups.size(); ++k) {
    if (!points[k]) continue;
    const double w = study.groups[k].persons - 1.0;
    average.person += w * personCovariance(*points[k]);
    average.relationship += w * relationshipCovariance(*points[k]);
    weights += w;
  }
  if (!(weights > 0.0)) return std::nullopt;
  average.person /= weights;
  average.relationship /= weights;
  return average;
}

}  // namespace

RemlFitResult fitRemlPooled(const std::vector<RemlGroupData>& groups, int variables,
                            const RemlOptions& options) {
  Study study = prepareStudy(groups, variables, 1);
  requireEstimable(study, groups.size() == 1);
  return fitStudy(study, options);
}

RemlFitResult fitRemlGroup(const RemlGroupData& group, int variables, const RemlOptions& options) {
  Study study = prepareStudy({group}, variables, 1);
  requireEstimable(study, true);
  return fitStudy(study, options);
}

RemlStudyFit fitRemlStudy(const std::vector<RemlGroupData>& groups, int variables,
                          const RemlOptions& options) {
  RemlStudyFit result;
  Study pooled = prepareStudy(groups, variables, 1);
  requireEstimable(pooled, groups.size() == 1);
  fillMoments(pooled, options.threads);
  // The groups' own fits start from the same moment estimates.
  result.groups.resize(groups.size());
  RemlOptions single = options;
  single.threads = 1;
  std::vector<std::optional<FitMaxima>> maxima(groups.size());
  forEachIndex(groups.size(), options.threads, [&](std::size_t g) {
    try {
      Study study = studyOf({pooled.groups[g]}, variables);
      study.moments = {pooled.moments[g]};
      requireEstimable(study, true);
      FitMaxima found;
      result.groups[g].fit = fitStudy(study, single, FitStarts{}, found);
      maxima[g] = std::move(found);
    } catch (const RemlError& error) {
      result.groups[g].failure = error.what();
    }
  });
  // The pooled fits start from the groups' own: the likelihood is their sum.
  FitStarts starts;
  std::vector<const ModelPoint*> points(groups.size(), nullptr);
  for (std::size_t g = 0; g < groups.size(); ++g)
    if (maxima[g]) points[g] = &maxima[g]->full;
  const std::optional<CovariancePair> full = averagedCovariances(pooled, points);
  if (full) {
    starts.full =
        admissibleStart(full->person, full->relationship, variables, meanVariances(pooled), 0u);
    for (int e = 0; e < 2 * variables; ++e) {
      for (std::size_t g = 0; g < groups.size(); ++g)
        points[g] = !maxima[g] ? nullptr
                    : maxima[g]->withoutEffect[std::size_t(e)]
                        ? &*maxima[g]->withoutEffect[std::size_t(e)]
                        : &maxima[g]->full;
      if (const std::optional<CovariancePair> without = averagedCovariances(pooled, points))
        starts.withoutEffect[std::size_t(e)] = CovariancePair{
            without->person - full->person, without->relationship - full->relationship};
    }
  }
  FitMaxima pooledMaxima;
  result.pooled = fitStudy(pooled, options, starts, pooledMaxima);
  return result;
}

}  // namespace kolvan
