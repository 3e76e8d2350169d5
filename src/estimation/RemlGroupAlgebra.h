#pragma once
// The per-group algebra of the restricted likelihood (used by RemlFit.cpp only).
//
// Parameters theta: the entries of the person covariance Sigma_p over the effects (a1, b1, a2,
// b2) and of the relationship covariance Sigma_g over the slots (g1(i,j), g1(j,i), g2(i,j),
// g2(j,i)), each entry an indicator pattern V_r of the covariance formula.
//
// A dyad {i, j}, i < j, holds up to four values, slot 2q + d for variable q and direction d (0:
// i rates j, 1: j rates i); its observed slots form its mask. R is block-diagonal over dyads
// with blocks Sigma_g[mask, mask]. With Sigma_p = L L' over its active effects (those with a
// positive variance) and the scaled design W = [X, Z (I (x) L)], Henderson's equations give
//   C = W'R^-1 W + diag(0, I),  P = R^-1 - R^-1 W C^-1 W'R^-1,
//   log|V| + log|X'V^-1 X| = log|R| + log|C|,  y'Py = y'R^-1 y - s'C^-1 s,  s = W'R^-1 y,
// so a group needs one Cholesky factor of C (dimension variables + n r) and sums over dyads.
// The traces use L'Z'PZL = I - C^-1[persons] and PZL = R^-1 W C^-1[:, persons]; the sums over
// all dyads of the per-dyad terms split into the sum as if every dyad were complete (a few
// aggregates of C^-1) and corrections for the dyads that are not.
#include <Eigen/Dense>
#include <array>
#include <utility>
#include <vector>

#include "estimation/RemlModel.h"

namespace kolvan::reml {

using Eigen::MatrixXd;
using Eigen::VectorXd;
// Small matrices of one dyad live on the stack: up to 4 slots, up to 2 + 2 x 4 local columns
// (the means, the first and the second person's effects), up to 16 parameters.
using SlotMatrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, 0, 4, 4>;
using SlotVector = Eigen::Matrix<double, Eigen::Dynamic, 1, 0, 4, 1>;
using DesignMatrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, 0, 4, 10>;
using LocalMatrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, 0, 10, 10>;
using LocalVector = Eigen::Matrix<double, Eigen::Dynamic, 1, 0, 10, 1>;
using EffectMatrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, 0, 4, 4>;
using SlotParameterMatrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, 0, 4, 16>;

// One parameter: an entry (row, column) of Sigma_p or Sigma_g with row <= column.
struct Parameter {
  bool relationship = false;
  int row = 0;
  int column = 0;
  RemlComponentKind kind = RemlComponentKind::ActorVariance;
  int variable = 1;  // 0 for a cross component
};

// The parameters of a model of 1 or 2 variables, in the order of RemlComponentKind.
const std::vector<Parameter>& parametersOf(int variables);

struct Dyad {
  int first = 0;  // 0-based, first < second
  int second = 0;
  unsigned mask = 0;
  std::array<double, 4> values{};  // by slot
};

// A group as the algebra reads it.
struct PreparedGroup {
  int number = 0;  // 1-based, for messages
  int persons = 0;
  int variables = 1;
  std::vector<Dyad> dyads;  // with at least one value
  // Pairs whose mask is not the full one (absent pairs with mask 0): (first, second, mask).
  std::vector<std::array<int, 3>> partialPairs;
  std::array<int, 2> ratings{};      // values per variable
  std::array<double, 2> variance{};  // of the values of each variable around their mean
};

// Validates and arranges one group; throws RemlError naming the group.
PreparedGroup prepareGroup(const RemlGroupData& data, int variables, int number);

// A point of the parameter space with what every group shares there.
struct ModelPoint {
  int variables = 1;
  VectorXd theta;       // over parametersOf(variables)
  unsigned active = 0;  // bit e: person effect e has a positive variance
};

Eigen::Matrix4d personCovariance(const ModelPoint& point);
Eigen::Matrix4d relationshipCovariance(const ModelPoint& point);
// Whether a parameter is free at the point (a person entry of inactive effects is held at 0).
bool isFree(const ModelPoint& point, int parameter);

// What every dyad with a given mask shares at a point.
struct MaskAlgebra {
  bool present = false;
  int size = 0;                 // observed slots
  std::array<int, 4> slots{};   // in ascending order
  SlotMatrix inverse;           // R_mask^-1
  double logDeterminant = 0.0;  // log|R_mask|
  DesignMatrix design;          // size x c: [means | first person | second person]
  DesignMatrix scaledDesign;    // R^-1 design
  LocalMatrix crossProduct;     // design' R^-1 design (c x c)
  // Per relationship parameter (index into relationshipParameters): the pattern F on the
  // observed slots, design' R^-1 F R^-1 design, and tr(R^-1 F).
  std::vector<SlotMatrix> pattern;
  // Each row of a pattern holds at most one 1: its column, or -1.
  std::vector<std::array<int, 4>> patternColumn;
  std::vector<LocalMatrix> patternCross;
  std::vector<double> patternTrace;
};

struct PointAlgebra {
  int variables = 1;
  int effects = 0;                          // active person effects r
  std::array<int, 4> effectOf{};            // active effect k is person effect effectOf[k]
  std::array<int, 4> positionOf{};          // of person effect e among the active ones, or -1
  MatrixXd factor;                          // L, r x r lower, Sigma_p[active] = L L'
  MatrixXd factorInverse;                   // L^-1
  std::vector<int> relationshipParameters;  // indices into parametersOf(variables)
  std::vector<int> personParameters;        // the free ones
  std::vector<MatrixXd> personPattern;      // K_r = L^-1 E_r L^-T per free person parameter
  std::array<MaskAlgebra, 16> masks;
  unsigned fullMask = 0;
  int localSize() const { return variables + 2 * effects; }
};

// Builds the shared algebra; false when Sigma_p[active] or Sigma_g is not positive definite
// with a margin relative to scale (the largest variance of the scores).
bool buildPointAlgebra(const ModelPoint& point, double scale, PointAlgebra& algebra);

// A group's terms at a point: the restricted log-likelihood, the score and the average
// information over all parameters (rows of parameters that are not free are 0).
struct GroupTerms {
  double logLikelihood = 0.0;
  VectorXd score;
  MatrixXd averageInformation;
};

// A person effect that is not in the model, scored at variance 0: the derivative of ell by its
// variance and the expected information of that variance.
struct InactiveEffectScore {
  double score = 0.0;
  double information = 0.0;
  // The derivatives of ell by its covariances with the person effects 0..3 at 0 (0 for an
  // effect that is not active).
  std::array<double, 4> covarianceScores{};
};

// Evaluates one group at a time; keeps its work space from call to call.
class GroupEvaluator {
 public:
  // False when C is not positive definite (V singular at this point).
  bool evaluate(const PreparedGroup& group, const PointAlgebra& algebra, bool derivatives,
                GroupTerms& terms);
  // The score and the average information after evaluate(group, algebra, false, terms) of the
  // same group and point, with nothing evaluated in between.
  bool addDerivatives(const PreparedGroup& group, const PointAlgebra& algebra, GroupTerms& terms);
  // After evaluate(group, algebra, false, terms), nothing evaluated in between: P y and the
  // entries of C^-1 that expectedInformation and inactiveEffect read, without the score and the
  // average information.
  void addInverse(const PreparedGroup& group, const PointAlgebra& algebra);
  // After addInverse at the same point, nothing evaluated in between: what addDerivatives adds
  // beyond it.
  bool addScoreAndAverageInformation(const PreparedGroup& group, const PointAlgebra& algebra,
                                     GroupTerms& terms);
  // After evaluate(..., true, ...) or addInverse at the same point: 1/2 tr(P V_r P V_s) over
  // all parameters.
  MatrixXd expectedInformation(const PreparedGroup& group, const PointAlgebra& algebra);
  // After evaluate(..., true, ...) or addInverse: person effect e, not active at the point.
  InactiveEffectScore inactiveEffect(const PreparedGroup& group, const PointAlgebra& algebra,
                                     int effect);

 private:
  void selectedInverse(const PreparedGroup& group, const PointAlgebra& algebra);
  // sum over dyads d of <term(mask d), C^-1[d]>, C^-1[d] the entries of C^-1 on the dyad's
  // local columns; terms[mask] for each mask (terms[full] too).
  double dyadSum(const PreparedGroup& group, const PointAlgebra& algebra,
                 const std::array<const LocalMatrix*, 16>& terms) const;
  void localInverse(const PointAlgebra& algebra, int first, int second, LocalMatrix& local) const;
  int personColumn(const PointAlgebra& algebra, int person) const {
    return algebra.variables + person * algebra.effects;
  }

  MatrixXd coefficients_;   // C, then its Cholesky factor in the lower triangle
  MatrixXd inverseFactor_;  // L_C^-1
  VectorXd rhs_;
  VectorXd solution_;
  std::vector<double> residuals_;  // P y, by dyad and slot
  MatrixXd personResiduals_;       // Z'P y: persons x person effects
  // Selected entries of C^-1.
  MatrixXd meanRows_;                         // rows of the means, variables x p
  std::vector<EffectMatrix> diagonalBlocks_;  // per person, r x r
  std::vector<LocalMatrix> partialInverse_;   // C^-1[d] of each partial pair
  // The average information's w = V_r P y and R^-1 w, a row per observed value, and W'R^-1 w.
  using RowMatrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
  RowMatrix directions_;
  RowMatrix weightedDirections_;
  RowMatrix projected_;
  RowMatrix effectSums_;  // R^-1 w summed by person and person effect
  MatrixXd sumOfDiagonalBlocks_;
  MatrixXd personSums_;       // C^-1 U, p x r (U sums the persons of each effect)
  MatrixXd personSumsInner_;  // U'C^-1 U, r x r
};

}  // namespace kolvan::reml
