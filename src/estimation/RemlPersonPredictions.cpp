/*
 * Predicts the actor and partner effects of a group's persons from given covariances by solving
 * one linear system. The person covariance is factored first, which fixes how many coordinates a
 * person has and so the size of the system. Ratings are then gathered by dyad, and each dyad adds
 * its own weighted cross products, since relationship effects are correlated only within a dyad.
 * The solved coordinates go back through the factor to become effects. Input that fails a check
 * throws RemlError, so a partial result is not returned.
 */
#include "estimation/RemlPersonPredictions.h"

#include <Eigen/Dense>
#include <cmath>
#include <string>

namespace kolvan {

namespace {

using Eigen::MatrixXd;
using Eigen::VectorXd;
// A dyad's matrices live on the stack: up to 4 observed values, up to 2 means + 2 x 4 coordinates.
using SlotMatrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, 0, 4, 4>;
using SlotVector = Eigen::Matrix<double, Eigen::Dynamic, 1, 0, 4, 1>;
using DesignMatrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, 0, 4, 10>;
using LocalMatrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, 0, 10, 10>;
using LocalVector = Eigen::Matrix<double, Eigen::Dynamic, 1, 0, 10, 1>;

// A dyad {first, second}, first < second (0-based): slot 2q + d holds variable q of the rating
// of second by first (d = 0) or of first by second (d = 1).
struct DyadValues {
  // Bit s is set when values[s] was observed; a 0.0 under a clear bit means missing, not a score
  // of 0.
  unsigned mask = 0;
  std::array<double, 4> values{};
};

// Directions of G with a positive eigenvalue, scaled: G = L L', r x m. A row of an effect whose
// variance is 0 is exactly 0, so that the effect is predicted as 0.
MatrixXd personFactor(const MatrixXd& G) {
  const Eigen::Index r = G.rows();
  double scale = 0.0;
  for (Eigen::Index e = 0; e < r; ++e) scale = std::max(scale, std::abs(G(e, e)));
  // std::max passes over a NaN on the diagonal, so a finite scale proves nothing about the
  // entries; allFinite does.
  if (!std::isfinite(scale) || !G.allFinite())
    throw RemlError("the person covariance is not finite");
  // Without columns m becomes 0, the system holds only the means, and the effects come out as 0.
  if (scale == 0.0) return MatrixXd::Zero(r, 0);
  const Eigen::SelfAdjointEigenSolver<MatrixXd> eigen(G);
  const VectorXd& values = eigen.eigenvalues();
  // Rounding may push a zero eigenvalue slightly below 0. With scale 2, -1e-9 passes and is
  // dropped below, while -1e-7 throws.
  if (values.minCoeff() < -1e-8 * scale)
    throw RemlError("the person covariance is not positive semidefinite");
  // For G = [1 1; 1 1] the eigenvalues are 0 and 2, so one column is kept, with entries 1 and 1 up
  // to a common sign.
  const double floor = 1e-10 * values.maxCoeff();
  Eigen::Index kept = 0;
  for (Eigen::Index k = 0; k < r; ++k)
    if (values(k) > floor) ++kept;
  MatrixXd L(r, kept);
  for (Eigen::Index k = 0, c = 0; k < r; ++k)
    if (values(k) > floor) L.col(c++) = eigen.eigenvectors().col(k) * std::sqrt(values(k));
  for (Eigen::Index e = 0; e < r; ++e)
    if (!(G(e, e) > 1e-12 * scale)) L.row(e).setZero();
  return L;
}

}  // namespace

std::vector<RemlPersonEffects> predictPersonEffects(const RemlGroupData& group, int variables,
                                                    const RemlCovarianceMatrix& personCovariance,
                                                    const RemlCovarianceMatrix& relationship) {
  if (variables != 1 && variables != 2) throw RemlError("1 or 2 variables are predicted");
  const int n = group.persons;
  const int Q = variables;
  const int r = 2 * Q;
  if (n < 1) throw RemlError("a group without persons");
  MatrixXd G(r, r), S(r, r);
  for (int s = 0; s < r; ++s)
    for (int t = 0; t < r; ++t) {
      // Eigen's solvers read only the lower triangle, so averaging lets both halves of the input
      // count.
      G(s, t) = 0.5 * (personCovariance[s][t] + personCovariance[t][s]);
      S(s, t) = 0.5 * (relationship[s][t] + relationship[t][s]);
    }
  // Checked once for the full matrix: a principal submatrix of a positive definite matrix is
  // positive definite too, so the factorization for each dyad below needs no check.
  if (!S.allFinite() || Eigen::LLT<MatrixXd>(S).info() != Eigen::Success)
    throw RemlError("the relationship covariance is not positive definite");
  const MatrixXd L = personFactor(G);
  const auto m = static_cast<int>(L.cols());

  // Dyad {first, second} at first * n + second.
  std::vector<DyadValues> dyads(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
  for (const RemlRating& rating : group.ratings) {
    if (rating.actor < 1 || rating.actor > n || rating.partner < 1 || rating.partner > n ||
        rating.actor == rating.partner)
      throw RemlError("a rating of persons outside the group");
    const bool forward = rating.actor < rating.partner;
    const int first = (forward ? rating.actor : rating.partner) - 1;
    const int second = (forward ? rating.partner : rating.actor) - 1;
    // With n = 3, a rating of person 1 by person 3 gives first 0, second 2 and cell 2; its values
    // go to slots 1 and 3.
    DyadValues& dyad = dyads[std::size_t(first) * std::size_t(n) + std::size_t(second)];
    for (int q = 0; q < Q; ++q) {
      const auto& value = rating.values[static_cast<std::size_t>(q)];
      if (!value) continue;
      if (!std::isfinite(*value)) throw RemlError("a rating that is not a finite number");
      const unsigned slot = static_cast<unsigned>(2 * q + (forward ? 0 : 1));
      // Duplicates are judged by variable, so two records of the same pair are accepted when they
      // carry different variables.
      if (dyad.mask & (1u << slot)) throw RemlError("a pair rated twice");
      dyad.mask |= 1u << slot;
      dyad.values[slot] = *value;
    }
  }

  // Unknowns: the Q means, then person i's m coordinates at Q + i m.
  const int size = Q + n * m;
  MatrixXd C = MatrixXd::Zero(size, size);
  VectorXd rhs = VectorXd::Zero(size);
  std::vector<int> columns;
  for (std::size_t d = 0; d < dyads.size(); ++d) {
    const DyadValues& dyad = dyads[d];
    if (dyad.mask == 0) continue;
    const auto first = static_cast<int>(d / std::size_t(n));
    const auto second = static_cast<int>(d % std::size_t(n));
    std::array<int, 4> slots{};
    Eigen::Index t = 0;
    // Packs the observed slots in ascending order: mask 5 gives slots 0 and 2 with t = 2. Missing
    // values thus drop out of y and of the rows and columns of S, whose order is that of the
    // slots.
    for (int s = 0; s < r; ++s)
      if (dyad.mask & (1u << s)) slots[std::size_t(t++)] = s;
    if (t == 0) continue;
    SlotMatrix Rsub(t, t);
    SlotVector y(t);
    for (Eigen::Index u = 0; u < t; ++u) {
      y(u) = dyad.values[static_cast<std::size_t>(slots[std::size_t(u)])];
      for (Eigen::Index w = 0; w < t; ++w)
        Rsub(u, w) = S(slots[std::size_t(u)], slots[std::size_t(w)]);
    }
    const SlotMatrix Rinv = Eigen::LLT<SlotMatrix>(Rsub).solve(SlotMatrix::Identity(t, t));
    // Local columns: the means, the first person's coordinates, the second person's.
    const int local = Q + 2 * m;
    DesignMatrix W = DesignMatrix::Zero(t, local);
    for (Eigen::Index u = 0; u < t; ++u) {
      const int slot = slots[std::size_t(u)];
      const int q = slot / 2;
      // In slot 3 the second person rates the first on variable 2, so the first contributes
      // partner effect 3 and the second actor effect 2.
      const bool firstRates = slot % 2 == 0;
      W(u, q) = 1.0;
      const int actorEffect = 2 * q;
      const int partnerEffect = 2 * q + 1;
      // The actor's actor effect and the partner's partner effect.
      const int firstEffect = firstRates ? actorEffect : partnerEffect;
      const int secondEffect = firstRates ? partnerEffect : actorEffect;
      for (int k = 0; k < m; ++k) {
        W(u, Q + k) = L(firstEffect, k);
        W(u, Q + m + k) = L(secondEffect, k);
      }
    }
    const DesignMatrix scaled = Rinv * W;
    const LocalMatrix cross = W.transpose() * scaled;
    const LocalVector weighted = scaled.transpose() * y;
    // Maps local columns to unknowns of the whole system: with Q = 1, m = 2, first 0 and second 2
    // they are 0, 1, 2, 5, 6.
    columns.assign(static_cast<std::size_t>(local), 0);
    for (int q = 0; q < Q; ++q) columns[std::size_t(q)] = q;
    for (int k = 0; k < m; ++k) {
      columns[std::size_t(Q + k)] = Q + first * m + k;
      columns[std::size_t(Q + m + k)] = Q + second * m + k;
    }
    for (int a = 0; a < local; ++a) {
      rhs(columns[std::size_t(a)]) += weighted(a);
      for (int b = 0; b < local; ++b)
        C(columns[std::size_t(a)], columns[std::size_t(b)]) += cross(a, b);
    }
  }
  // The coordinates have unit variance, hence the 1; the means are fixed effects and get none. It
  // also keeps a person without ratings solvable, with coordinates 0.
  for (int k = Q; k < size; ++k) C(k, k) += 1.0;
  const Eigen::LLT<MatrixXd> factor(C);
  // A variable without ratings leaves the row and column of its mean at 0, and the factorization
  // fails here.
  if (factor.info() != Eigen::Success)
    throw RemlError("the equations of the predictions are singular");
  const VectorXd solution = factor.solve(rhs);
  if (!solution.allFinite()) throw RemlError("the equations of the predictions are singular");

  std::vector<RemlPersonEffects> effects(static_cast<std::size_t>(n), RemlPersonEffects{});
  for (int i = 0; i < n; ++i) {
    const VectorXd u = L * solution.segment(Q + i * m, m);
    // With one variable r is 2, and the last two entries keep their initial 0.
    for (int e = 0; e < r; ++e) effects[std::size_t(i)][std::size_t(e)] = u(e);
  }
  return effects;
}

}  // namespace kolvan
