/*
 * Computes one group's restricted log-likelihood at a point, with its score and information
 * matrices, without forming the covariance matrix of the ratings. prepareGroup turns ratings into
 * centred dyads, each with a mask of the values present. buildPointAlgebra computes the small
 * matrices each mask needs once per point, and the groups then look them up by mask.
 * GroupEvaluator::evaluate assembles and factors the coefficient matrix C of means and person
 * effects. The derivatives, expectedInformation and inactiveEffect read what it leaves in the
 * evaluator's members, so they need a successful evaluate with derivatives for that same group and
 * point first.
 */
#include "estimation/RemlGroupAlgebra.h"

#include <bit>
#include <cmath>
#include <string>

#include "model/Limits.h"

namespace kolvan::reml {

namespace {

using Kind = RemlComponentKind;

// Effects and slots of a variable share the numbering 2 (variable - 1) and the one after it, so
// variable 2 uses rows and columns 2 and 3. The flag that comes first says whether the entry
// belongs to the relationship covariance or the person covariance.
std::vector<Parameter> variableParameters(int variable) {
  const int a = 2 * (variable - 1);
  return {{false, a, a, Kind::ActorVariance, variable},
          {false, a + 1, a + 1, Kind::PartnerVariance, variable},
          {false, a, a + 1, Kind::ActorPartnerCovariance, variable},
          {true, a, a, Kind::RelationshipVariance, variable},
          {true, a, a + 1, Kind::ReciprocityCovariance, variable}};
}

// The ten parameters within the variables come first, then the six between them. The position in
// this list is the parameter's index in theta, in the score and in the information matrices, so
// reordering it changes the meaning of all of them.
std::vector<Parameter> pairParameters() {
  std::vector<Parameter> all = variableParameters(1);
  const std::vector<Parameter> second = variableParameters(2);
  all.insert(all.end(), second.begin(), second.end());
  all.push_back({false, 0, 2, Kind::ActorActorCovariance, 0});
  all.push_back({false, 1, 3, Kind::PartnerPartnerCovariance, 0});
  all.push_back({false, 0, 3, Kind::CrossActorPartnerCovariance, 0});
  all.push_back({false, 1, 2, Kind::PartnerActorCovariance, 0});
  all.push_back({true, 0, 2, Kind::IntrapersonalCovariance, 0});
  all.push_back({true, 0, 3, Kind::InterpersonalCovariance, 0});
  return all;
}

// The indicator pattern of a parameter: a person entry and its mirror; a relationship entry,
// its mirror and the entries the swap of the dyad's two persons maps them to.
Eigen::Matrix4d patternOf(const Parameter& parameter) {
  // A covariance matrix is the sum of theta times pattern, so the pattern is also the derivative
  // of that matrix by the parameter. Entries are assigned, not added, so an entry reached twice (a
  // variance and its mirror) still counts once.
  Eigen::Matrix4d pattern = Eigen::Matrix4d::Zero();
  const int s = parameter.row;
  const int t = parameter.column;
  pattern(s, t) = pattern(t, s) = 1.0;
  // Flipping the lowest bit of a slot swaps who rates whom. The entry (0, 2) therefore also sets
  // (1, 3), and (0, 3) also sets (1, 2). This makes the relationship covariance the same whichever
  // person is called first, which the sums over complete pairs in dyadSum rely on.
  if (parameter.relationship) pattern(s ^ 1, t ^ 1) = pattern(t ^ 1, s ^ 1) = 1.0;
  return pattern;
}

// The person effect of slot s for the dyad's first and second person: in direction 0 the first
// person rates (actor effect) and the second is rated (partner effect); direction 1 the reverse.
int firstEffect(int slot) { return (slot & ~1) + (slot & 1); }
// Slot 2 gives effect 2 for the first person and 3 for the second; slot 3 gives 3 and 2. The two
// functions always return the two different effects of one variable.
int secondEffect(int slot) { return (slot & ~1) + 1 - (slot & 1); }

// The sum of elementwise products, which equals tr(A'B). It costs one pass over the entries where
// a matrix product would be formed only to read its diagonal.
template <typename A, typename B>
double inner(const A& a, const B& b) {
  return a.cwiseProduct(b).sum();
}

// tr(A B) without forming A B. The transpose matters when neither matrix is symmetric, as with the
// products of an inverse and a pattern further down.
template <typename A, typename B>
double traceOfProduct(const A& a, const B& b) {
  return a.cwiseProduct(b.transpose()).sum();
}

[[noreturn]] void groupFault(int number, const std::string& what) {
  throw RemlError("group " + std::to_string(number) + ": " + what);
}

}  // namespace

// The lists are built on first use and live as long as the program, so references to them may be
// kept. Any count other than 1 gets the list for two variables; prepareGroup rejects such counts
// beforehand.
const std::vector<Parameter>& parametersOf(int variables) {
  static const std::vector<Parameter> one = variableParameters(1);
  static const std::vector<Parameter> two = pairParameters();
  return variables == 1 ? one : two;
}

// Checks the ratings and groups them by unordered pair of persons. Persons are numbered from 1 in
// the input and from 0 in the result. Every fault in the ratings throws RemlError with the group's
// number, so no partly filled group is returned.
PreparedGroup prepareGroup(const RemlGroupData& data, int variables, int number) {
  if (variables != 1 && variables != 2) throw RemlError("one or two variables can be fitted");
  PreparedGroup group;
  group.number = number;
  group.variables = variables;
  const int n = data.persons;
  // The work space of a group grows with (2 n)^2 per variable: at most the table route's groups.
  if (n < 2 || n > kTableLimits.mostPersons)
    groupFault(number,
               "needs between 2 and " + std::to_string(kTableLimits.mostPersons) + " persons");
  group.persons = n;
  // Position of a pair's dyad in group.dyads, or -1 while it has none. Only the cells with first <
  // second are used, while seen is indexed by the ordered pair of actor and partner.
  std::vector<int> dyadIndex(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), -1);
  std::vector<unsigned char> seen(dyadIndex.size(), 0);
  std::array<double, 2> sums{};
  for (const RemlRating& rating : data.ratings) {
    if (rating.actor < 1 || rating.actor > n || rating.partner < 1 || rating.partner > n)
      groupFault(number, "a rating names a person outside 1.." + std::to_string(n));
    if (rating.actor == rating.partner)
      groupFault(number, "person " + std::to_string(rating.actor) + " rates themself");
    const std::size_t cell = static_cast<std::size_t>(rating.actor - 1) * std::size_t(n) +
                             static_cast<std::size_t>(rating.partner - 1);
    // A repeated ordered pair is refused even when one of its ratings has no values, because the
    // cell is marked before the values are looked at. The reverse rating is a different cell and
    // is allowed.
    if (seen[cell])
      groupFault(number, "person " + std::to_string(rating.actor) + " rates person " +
                             std::to_string(rating.partner) + " twice");
    seen[cell] = 1;
    // A rating of person 2 by person 5 gives first = 1, second = 4 and direction 1, as the actor
    // is not the first person. The order first < second must hold in every dyad: evaluate fills
    // only the lower triangle of its matrix, and localInverse skips rows, on the strength of it.
    const int first = std::min(rating.actor, rating.partner) - 1;
    const int second = std::max(rating.actor, rating.partner) - 1;
    const int direction = rating.actor - 1 == first ? 0 : 1;
    for (int q = 0; q < variables; ++q) {
      const std::optional<double>& value = rating.values[static_cast<std::size_t>(q)];
      // A missing value sets no bit and creates no dyad, so a pair whose ratings are all empty
      // ends up like a pair that was never rated.
      if (!value) continue;
      if (!std::isfinite(*value))
        groupFault(number, "a rating of person " + std::to_string(rating.partner) + " by " +
                               std::to_string(rating.actor) + " is not a finite number");
      int& index = dyadIndex[static_cast<std::size_t>(first) * std::size_t(n) +
                             static_cast<std::size_t>(second)];
      if (index < 0) {
        index = static_cast<int>(group.dyads.size());
        group.dyads.push_back({first, second, 0u, {}});
      }
      Dyad& dyad = group.dyads[static_cast<std::size_t>(index)];
      // Slots run by variable, then direction: the second variable (q = 1) rated in direction 1 is
      // slot 3 and sets bit 8 of the mask.
      const int slot = 2 * q + direction;
      dyad.mask |= 1u << slot;
      dyad.values[static_cast<std::size_t>(slot)] = *value;
      ++group.ratings[static_cast<std::size_t>(q)];
      sums[static_cast<std::size_t>(q)] += *value;
    }
  }
  // All slots observed: 3 for one variable, 15 for two. Pairs with any other mask are listed as
  // partial, with mask 0 for those without a dyad. If only the first person rated, on both
  // variables, slots 0 and 2 are set and the mask is 5.
  const unsigned full = (1u << (2 * variables)) - 1u;
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      const int index =
          dyadIndex[static_cast<std::size_t>(i) * std::size_t(n) + static_cast<std::size_t>(j)];
      const unsigned mask = index < 0 ? 0u : group.dyads[static_cast<std::size_t>(index)].mask;
      if (mask != full) group.partialPairs.push_back({i, j, static_cast<int>(mask)});
    }
  // Values as deviations from their variable's mean in the group (the means are fixed effects,
  // so this changes no estimate, and y'R^-1 y - s'C^-1 s loses no digits to a large mean), and
  // their variances.
  std::array<double, 2> squares{};
  for (Dyad& dyad : group.dyads)
    for (int slot = 0; slot < 2 * variables; ++slot) {
      if (!(dyad.mask >> slot & 1u)) continue;
      const std::size_t q = static_cast<std::size_t>(slot / 2);
      double& value = dyad.values[static_cast<std::size_t>(slot)];
      value -= sums[q] / std::max(1, group.ratings[q]);
      squares[q] += value * value;
    }
  // The divisor is the number of ratings less one, so 5 ratings divide by 4. A variable with fewer
  // than two ratings gets variance 0 instead of a division by zero.
  for (std::size_t q = 0; q < std::size_t(variables); ++q)
    group.variance[q] = group.ratings[q] > 1 ? squares[q] / (group.ratings[q] - 1) : 0.0;
  return group;
}

// The 4 x 4 person covariance from theta. Effects outside the model are not removed here;
// buildPointAlgebra picks out the rows and columns of the active ones. With one variable the last
// two rows and columns stay zero.
Eigen::Matrix4d personCovariance(const ModelPoint& point) {
  Eigen::Matrix4d sigma = Eigen::Matrix4d::Zero();
  const std::vector<Parameter>& parameters = parametersOf(point.variables);
  for (std::size_t k = 0; k < parameters.size(); ++k)
    if (!parameters[k].relationship)
      sigma += point.theta(static_cast<Eigen::Index>(k)) * patternOf(parameters[k]);
  return sigma;
}

// The same sum over the relationship parameters. With one variable only the leading 2 x 2 block is
// filled, and the caller cuts the matrix to that size before factoring it.
Eigen::Matrix4d relationshipCovariance(const ModelPoint& point) {
  Eigen::Matrix4d sigma = Eigen::Matrix4d::Zero();
  const std::vector<Parameter>& parameters = parametersOf(point.variables);
  for (std::size_t k = 0; k < parameters.size(); ++k)
    if (parameters[k].relationship)
      sigma += point.theta(static_cast<Eigen::Index>(k)) * patternOf(parameters[k]);
  return sigma;
}

// A covariance of two person effects is free only while both are in the model, so with active =
// 0b0011 the parameters of the second variable's effects are held. Relationship parameters are
// free at every point.
bool isFree(const ModelPoint& point, int parameter) {
  const Parameter& p = parametersOf(point.variables)[static_cast<std::size_t>(parameter)];
  return p.relationship || ((point.active >> p.row & 1u) && (point.active >> p.column & 1u));
}

// Returns false for a point outside the admissible region, so that a caller can treat it as a step
// to refuse. The algebra is then only partly rewritten and must not be used. Nothing here depends
// on a group, so one result serves all groups at the same point.
bool buildPointAlgebra(const ModelPoint& point, double scale, PointAlgebra& algebra) {
  const int Q = point.variables;
  const int slotsInAll = 2 * Q;
  const std::vector<Parameter>& parameters = parametersOf(Q);
  algebra.variables = Q;
  algebra.fullMask = (1u << slotsInAll) - 1u;
  // Person effects: Sigma_p over the active ones, each with a unique variance of at least
  // 1e-10 of its variance (a correlation of exactly +-1 is not admitted).
  const Eigen::Matrix4d person = personCovariance(point);
  int r = 0;
  // Active effects are packed without gaps. With effects 0, 1 and 3 active, effectOf starts 0, 1,
  // 3 and positionOf is 0, 1, -1, 2, where -1 marks an effect outside the model.
  algebra.positionOf.fill(-1);
  for (int e = 0; e < slotsInAll; ++e)
    if (point.active >> e & 1u) {
      algebra.positionOf[static_cast<std::size_t>(e)] = r;
      algebra.effectOf[static_cast<std::size_t>(r++)] = e;
    }
  algebra.effects = r;
  MatrixXd activeCovariance(r, r);
  for (int k = 0; k < r; ++k)
    for (int l = 0; l < r; ++l)
      activeCovariance(k, l) =
          person(algebra.effectOf[std::size_t(k)], algebra.effectOf[std::size_t(l)]);
  // The comparison is written as not greater, so a NaN variance is rejected as well. The bound is
  // relative to scale, which keeps it independent of the unit of the ratings.
  for (int k = 0; k < r; ++k)
    if (!(activeCovariance(k, k) > 1e-14 * scale)) return false;
  Eigen::LLT<MatrixXd> personFactor(activeCovariance);
  if (personFactor.info() != Eigen::Success) return false;
  algebra.factor = personFactor.matrixL();
  // A squared pivot is the part of an effect's variance that the effects before it do not explain.
  // For two effects with correlation 0.6 the second keeps 1 - 0.36 = 0.64 of its variance. Without
  // this margin factorInverse, which the score uses, could become huge.
  for (int k = 0; k < r; ++k)
    if (!(algebra.factor(k, k) * algebra.factor(k, k) > 1e-10 * activeCovariance(k, k)))
      return false;
  algebra.factorInverse =
      algebra.factor.triangularView<Eigen::Lower>().solve(MatrixXd::Identity(r, r));
  // Relationship effects: Sigma_g positive definite with the same margin.
  const MatrixXd relationship = relationshipCovariance(point).topLeftCorner(slotsInAll, slotsInAll);
  for (int s = 0; s < slotsInAll; ++s)
    if (!(relationship(s, s) > 1e-12 * scale)) return false;
  Eigen::LLT<MatrixXd> relationshipFactor(relationship);
  if (relationshipFactor.info() != Eigen::Success) return false;
  const MatrixXd relationshipL = relationshipFactor.matrixL();
  for (int s = 0; s < slotsInAll; ++s)
    if (!(relationshipL(s, s) * relationshipL(s, s) > 1e-10 * relationship(s, s))) return false;

  algebra.relationshipParameters.clear();
  algebra.personParameters.clear();
  algebra.personPattern.clear();
  std::vector<Eigen::Matrix4d> relationshipPatterns;
  for (std::size_t k = 0; k < parameters.size(); ++k) {
    if (parameters[k].relationship) {
      algebra.relationshipParameters.push_back(static_cast<int>(k));
      // The patterns are pushed in the same order as relationshipParameters, so one index
      // addresses both here and in the lists kept per mask.
      relationshipPatterns.push_back(patternOf(parameters[k]));
    } else if (isFree(point, static_cast<int>(k))) {
      algebra.personParameters.push_back(static_cast<int>(k));
      MatrixXd pattern = MatrixXd::Zero(r, r);
      const int s = algebra.positionOf[static_cast<std::size_t>(parameters[k].row)];
      const int t = algebra.positionOf[static_cast<std::size_t>(parameters[k].column)];
      pattern(s, t) = pattern(t, s) = 1.0;
      // The derivative by the parameter in the coordinates of the scaled person effects: with
      // person effects written as L u, u of unit covariance, a change E of the covariance becomes
      // L^-1 E L^-T. The score and the expected information use only this form.
      algebra.personPattern.push_back(algebra.factorInverse * pattern *
                                      algebra.factorInverse.transpose());
    }
  }

  const int c = algebra.localSize();
  // Every combination of observed slots is prepared, even if no dyad has it, because groups are
  // not known here. The work is at most 15 small matrices, little beside a pass over the dyads.
  for (unsigned mask = 1; mask <= algebra.fullMask; ++mask) {
    MaskAlgebra& m = algebra.masks[mask];
    m.present = true;
    m.size = std::popcount(mask);
    int k = 0;
    for (int s = 0; s < slotsInAll; ++s)
      if (mask >> s & 1u) m.slots[static_cast<std::size_t>(k++)] = s;
    // A dyad with missing values has the covariance of its observed slots alone, so rows and
    // columns are picked out before inverting. The corresponding part of the full inverse would be
    // a different matrix.
    SlotMatrix block(m.size, m.size);
    for (int a = 0; a < m.size; ++a)
      for (int b = 0; b < m.size; ++b)
        block(a, b) = relationship(m.slots[std::size_t(a)], m.slots[std::size_t(b)]);
    Eigen::LLT<SlotMatrix> blockFactor(block);
    if (blockFactor.info() != Eigen::Success) return false;
    m.inverse = blockFactor.solve(SlotMatrix::Identity(m.size, m.size));
    // A determinant is the squared product of the Cholesky diagonal, hence twice the sum of the
    // logarithms. matrixLLT stores the factor in its lower part, diagonal included.
    m.logDeterminant = 2.0 * blockFactor.matrixLLT().diagonal().array().log().sum();
    // One row per observed value. Columns are the variable means, then the first person's scaled
    // effects, then the second's. Rows of the Cholesky factor stand in for ones, so the effects
    // have unit covariance and C needs only an identity added, never the inverse of a nearly
    // singular person covariance.
    m.design = DesignMatrix::Zero(m.size, c);
    for (int a = 0; a < m.size; ++a) {
      const int slot = m.slots[std::size_t(a)];
      m.design(a, slot / 2) = 1.0;
      const int first = algebra.positionOf[static_cast<std::size_t>(firstEffect(slot))];
      const int second = algebra.positionOf[static_cast<std::size_t>(secondEffect(slot))];
      if (first >= 0) m.design.block(a, Q, 1, r) = algebra.factor.row(first);
      if (second >= 0) m.design.block(a, Q + r, 1, r) = algebra.factor.row(second);
    }
    m.scaledDesign = m.inverse * m.design;
    m.crossProduct = m.design.transpose() * m.scaledDesign;
    m.pattern.clear();
    m.patternColumn.clear();
    m.patternCross.clear();
    m.patternTrace.clear();
    for (const Eigen::Matrix4d& full : relationshipPatterns) {
      SlotMatrix pattern(m.size, m.size);
      for (int a = 0; a < m.size; ++a)
        for (int b = 0; b < m.size; ++b)
          pattern(a, b) = full(m.slots[std::size_t(a)], m.slots[std::size_t(b)]);
      // A pattern has at most one nonzero in a row, so a column index per row describes it and
      // quadratic forms need no matrix product. For mask 5 (slots 0 and 2) the reciprocity pattern
      // links slot 0 to the unobserved slot 1, so both rows keep -1.
      std::array<int, 4> columns{-1, -1, -1, -1};
      for (int a = 0; a < m.size; ++a)
        for (int b = 0; b < m.size; ++b)
          if (pattern(a, b) != 0.0) columns[std::size_t(a)] = b;
      m.patternColumn.push_back(columns);
      m.patternCross.push_back(m.scaledDesign.transpose() * pattern * m.scaledDesign);
      m.patternTrace.push_back(traceOfProduct(m.inverse, pattern));
      m.pattern.push_back(std::move(pattern));
    }
  }
  // With one variable the masks 4 to 15 cannot occur. They may still hold matrices from an earlier
  // point with two variables, so they are marked as not present.
  for (unsigned mask = algebra.fullMask + 1; mask < 16; ++mask) algebra.masks[mask].present = false;
  return true;
}

namespace {

// X = L^-1 for the lower triangle of L, by halves (a third of the work of solving L X = I).
void invertLowerTriangle(const Eigen::Ref<const MatrixXd>& L, Eigen::Ref<MatrixXd> X) {
  const Eigen::Index n = L.rows();
  // Small blocks are solved directly, which ends the recursion. Only the lower triangle of L is
  // read; what evaluate leaves above the diagonal does not matter. X is written in full, with
  // zeros above its diagonal.
  if (n <= 48) {
    X.setIdentity();
    L.triangularView<Eigen::Lower>().solveInPlace(X);
    return;
  }
  // For n = 100 the halves are 50 and 50, each split once more into blocks of 25. Both diagonal
  // blocks must be inverted before the lower left block, which is built from them.
  const Eigen::Index h = n / 2;
  invertLowerTriangle(L.topLeftCorner(h, h), X.topLeftCorner(h, h));
  invertLowerTriangle(L.bottomRightCorner(n - h, n - h), X.bottomRightCorner(n - h, n - h));
  X.topRightCorner(h, n - h).setZero();
  // X21 = -X22 L21 X11
  const MatrixXd partial =
      L.bottomLeftCorner(n - h, h) * X.topLeftCorner(h, h).triangularView<Eigen::Lower>();
  X.bottomLeftCorner(n - h, h).noalias() =
      -(X.bottomRightCorner(n - h, n - h).triangularView<Eigen::Lower>() * partial);
}

}  // namespace

// Computes the log-likelihood, without its constant term, through the matrix C = W'R^-1 W plus an
// identity on the person effects. Its size p grows with persons, not ratings. Returns false when C
// is not numerically positive definite or the result is not finite. All members are overwritten,
// so results of one group must be used before the next is evaluated.
bool GroupEvaluator::evaluate(const PreparedGroup& group, const PointAlgebra& algebra,
                              bool derivatives, GroupTerms& terms) {
  const int Q = algebra.variables;
  const int r = algebra.effects;
  const int n = group.persons;
  const int p = Q + n * r;
  const int c = algebra.localSize();

  coefficients_.setZero(p, p);
  // The identity is the prior precision of the scaled person effects. The means get none, as they
  // are fixed effects: a variable without any rating leaves a zero on the diagonal and the
  // factorisation fails.
  for (int k = Q; k < p; ++k) coefficients_(k, k) = 1.0;
  rhs_.setZero(p);
  double logR = 0.0;
  double yRy = 0.0;
  std::array<int, 10> idx{};
  for (int q = 0; q < Q; ++q) idx[std::size_t(q)] = q;
  SlotVector y;
  for (const Dyad& dyad : group.dyads) {
    const MaskAlgebra& m = algebra.masks[dyad.mask];
    y.resize(m.size);
    for (int a = 0; a < m.size; ++a)
      y(a) = dyad.values[static_cast<std::size_t>(m.slots[std::size_t(a)])];
    const SlotVector t = m.inverse * y;
    yRy += y.dot(t);
    logR += m.logDeterminant;
    // Maps the local columns of a dyad's design to the columns of C. The means stay at the front,
    // set once before the loop; only the two persons' columns change.
    for (int e = 0; e < r; ++e) {
      idx[std::size_t(Q + e)] = personColumn(algebra, dyad.first) + e;
      idx[std::size_t(Q + r + e)] = personColumn(algebra, dyad.second) + e;
    }
    const LocalVector local = m.design.transpose() * t;
    for (int a = 0; a < c; ++a) {
      const int row = idx[std::size_t(a)];
      rhs_(row) += local(a);
      // Only the lower triangle is filled. Since the first person's index is below the second's,
      // idx increases, and b <= a gives a column not beyond its row.
      for (int b = 0; b <= a; ++b) coefficients_(row, idx[std::size_t(b)]) += m.crossProduct(a, b);
    }
  }
  // Factored in place: from here on the lower triangle of coefficients_ holds the Cholesky factor
  // and C itself is gone. selectedInverse reads the factor from there.
  Eigen::LLT<Eigen::Ref<MatrixXd>> factor(coefficients_);
  if (factor.info() != Eigen::Success) return false;
  double logC = 0.0;
  for (int k = 0; k < p; ++k) {
    const double pivot = coefficients_(k, k);
    // Also catches a NaN pivot, which a test for values at or below zero would let through.
    if (!(pivot > 0.0)) return false;
    logC += 2.0 * std::log(pivot);
  }
  // A forward and a backward solve give C^-1 W'R^-1 y: the estimated means, followed by the
  // predicted scaled effects of each person.
  solution_ = rhs_;
  coefficients_.triangularView<Eigen::Lower>().solveInPlace(solution_);
  coefficients_.transpose().triangularView<Eigen::Upper>().solveInPlace(solution_);
  // This is y'P y, equal to the residuals' weighted sum of squares r'V^-1 r, as a difference of
  // two numbers. Both would be large if the values had not been centred in prepareGroup.
  const double quadratic = yRy - rhs_.dot(solution_);
  // log|R| + log|C| equals log|V| + log|X'V^-1 X|: eliminating the person effects from C leaves
  // X'V^-1 X, and the eliminated block gives log|V| - log|R|. One factorisation therefore supplies
  // both determinants.
  terms.logLikelihood = -0.5 * (logR + logC + quadratic);
  if (!std::isfinite(terms.logLikelihood)) return false;
  return !derivatives || addDerivatives(group, algebra, terms);
}

// Prepares what all derivatives share: the weighted residuals P y, their sums by person, and parts
// of C^-1. It needs solution_ and the factor left by evaluate.
void GroupEvaluator::addInverse(const PreparedGroup& group, const PointAlgebra& algebra) {
  const int Q = algebra.variables;
  const int r = algebra.effects;
  const int n = group.persons;
  const int c = algebra.localSize();
  SlotVector y;

  // P y by dyad, and Z'P y by person.
  residuals_.assign(group.dyads.size() * 4, 0.0);
  personResiduals_.setZero(n, 2 * Q);
  LocalVector local(c);
  for (std::size_t d = 0; d < group.dyads.size(); ++d) {
    const Dyad& dyad = group.dyads[d];
    const MaskAlgebra& m = algebra.masks[dyad.mask];
    local.head(Q) = solution_.head(Q);
    local.segment(Q, r) = solution_.segment(personColumn(algebra, dyad.first), r);
    local.segment(Q + r, r) = solution_.segment(personColumn(algebra, dyad.second), r);
    y.resize(m.size);
    for (int a = 0; a < m.size; ++a)
      y(a) = dyad.values[static_cast<std::size_t>(m.slots[std::size_t(a)])];
    // The residual after means and predicted person effects, weighted by R^-1, is exactly P y.
    // This avoids any use of V^-1.
    const SlotVector e = m.inverse * (y - m.design * local);
    for (int a = 0; a < m.size; ++a) {
      const int slot = m.slots[std::size_t(a)];
      // Four places are kept per dyad and filled by position among the observed slots, not by slot
      // number. With mask 10, slot 1 is at place 0 and slot 3 at place 1.
      residuals_[d * 4 + std::size_t(a)] = e(a);
      // Sums are taken for every effect, active or not. inactiveEffect depends on the columns of
      // the effects that are outside the model.
      personResiduals_(dyad.first, firstEffect(slot)) += e(a);
      personResiduals_(dyad.second, secondEffect(slot)) += e(a);
    }
  }

  selectedInverse(group, algebra);
}

// The inverse parts must be ready before the score is formed, since its traces are read from them.
bool GroupEvaluator::addDerivatives(const PreparedGroup& group, const PointAlgebra& algebra,
                                    GroupTerms& terms) {
  addInverse(group, algebra);
  return addScoreAndAverageInformation(group, algebra, terms);
}

// Fills the score, 1/2 (y'P V_r P y - tr(P V_r)), and the average information. Both are sized for
// all parameters, with zeros for those that are not free, so that the results of several groups
// can be added entry by entry.
bool GroupEvaluator::addScoreAndAverageInformation(const PreparedGroup& group,
                                                   const PointAlgebra& algebra,
                                                   GroupTerms& terms) {
  const int Q = algebra.variables;
  const int r = algebra.effects;
  const int n = group.persons;
  const int p = Q + n * r;
  const std::vector<Parameter>& parameters = parametersOf(Q);
  const int K = static_cast<int>(parameters.size());

  // u_r = y'P V_r P y and tr(P V_r).
  VectorXd quadraticForms = VectorXd::Zero(K);
  VectorXd traces = VectorXd::Zero(K);
  for (int k = 0; k < K; ++k) {
    const Parameter& parameter = parameters[std::size_t(k)];
    if (parameter.relationship) continue;
    const double product =
        personResiduals_.col(parameter.row).dot(personResiduals_.col(parameter.column));
    // A covariance pattern has two mirrored entries, so its quadratic form is twice the product of
    // the two columns; a variance has a single entry per person.
    quadraticForms(k) = parameter.row == parameter.column ? product : 2.0 * product;
  }
  const std::size_t R = algebra.relationshipParameters.size();
  for (std::size_t d = 0; d < group.dyads.size(); ++d) {
    const MaskAlgebra& m = algebra.masks[group.dyads[d].mask];
    const Eigen::Map<const SlotVector> e(&residuals_[d * 4], m.size);
    for (std::size_t rp = 0; rp < R; ++rp) {
      const int k = algebra.relationshipParameters[rp];
      double form = 0.0;
      for (int a = 0; a < m.size; ++a) {
        const int b = m.patternColumn[rp][std::size_t(a)];
        if (b >= 0) form += e(a) * e(b);
      }
      quadraticForms(k) += form;
      traces(k) += m.patternTrace[rp];
    }
  }
  for (std::size_t rp = 0; rp < R; ++rp) {
    std::array<const LocalMatrix*, 16> terms{};
    for (unsigned mask = 1; mask <= algebra.fullMask; ++mask)
      terms[mask] = &algebra.masks[mask].patternCross[rp];
    // Since P = R^-1 - R^-1 W C^-1 W'R^-1, the trace is the sum of the dyads' own traces gathered
    // above, less a sum over C^-1 that dyadSum evaluates by mask.
    traces(algebra.relationshipParameters[rp]) -= dyadSum(group, algebra, terms);
  }
  // For the scaled person effects, L'Z'P Z L is the identity minus the person part of C^-1. Its
  // diagonal blocks summed over persons give all person traces at once, without another pass over
  // the dyads. If the data said nothing about the persons, the blocks would be identities and the
  // remainder 0.
  const MatrixXd personRemainder = double(n) * MatrixXd::Identity(r, r) - sumOfDiagonalBlocks_;
  for (std::size_t pp = 0; pp < algebra.personParameters.size(); ++pp)
    traces(algebra.personParameters[pp]) = inner(algebra.personPattern[pp], personRemainder);

  // The person parameters come first and the relationship parameters after them. The loops below
  // use this split, taking f - P as the index into the patterns of a mask.
  std::vector<int> free = algebra.personParameters;
  free.insert(free.end(), algebra.relationshipParameters.begin(),
              algebra.relationshipParameters.end());
  terms.score = VectorXd::Zero(K);
  for (const int k : free) terms.score(k) = 0.5 * (quadraticForms(k) - traces(k));

  // Average information: w_r = V_r P y, AI_rs = 1/2 w_r' P w_s = 1/2 (w_r'R^-1 w_s -
  // (L_C^-1 W'R^-1 w_r)'(L_C^-1 W'R^-1 w_s)), one row of w per observed value.
  const int F = static_cast<int>(free.size());
  const int P = static_cast<int>(algebra.personParameters.size());
  int observations = 0;
  for (const Dyad& dyad : group.dyads) observations += algebra.masks[dyad.mask].size;
  directions_.resize(observations, F);
  weightedDirections_.resize(observations, F);
  projected_.setZero(p, F);
  effectSums_.setZero(n * 2 * Q, F);
  std::array<int, 16> rows{};
  std::array<int, 16> columns{};
  for (int f = 0; f < P; ++f) {
    rows[std::size_t(f)] = parameters[std::size_t(free[std::size_t(f)])].row;
    columns[std::size_t(f)] = parameters[std::size_t(free[std::size_t(f)])].column;
  }
  int row = 0;
  for (std::size_t d = 0; d < group.dyads.size(); ++d) {
    const Dyad& dyad = group.dyads[d];
    const MaskAlgebra& m = algebra.masks[dyad.mask];
    const double* e = &residuals_[d * 4];
    for (int a = 0; a < m.size; ++a) {
      const int slot = m.slots[std::size_t(a)];
      const int effects[2] = {firstEffect(slot), secondEffect(slot)};
      const int persons[2] = {dyad.first, dyad.second};
      // w runs along the parameters of one observation, so directions_ has to be stored by rows.
      double* w = &directions_(row + a, 0);
      for (int f = 0; f < P; ++f) {
        const int s = rows[std::size_t(f)];
        const int t = columns[std::size_t(f)];
        double value = 0.0;
        for (int u = 0; u < 2; ++u) {
          // A value contains one effect of each of its two persons. For a covariance of effects s
          // and t, a person present through s contributes the residual sum of t, and the reverse.
          // The test s != t keeps a variance from being counted twice.
          if (effects[u] == s) value += personResiduals_(persons[u], t);
          if (effects[u] == t && s != t) value += personResiduals_(persons[u], s);
        }
        w[f] = value;
      }
      for (int f = P; f < F; ++f) {
        const int b = m.patternColumn[std::size_t(f - P)][std::size_t(a)];
        w[f] = b >= 0 ? e[b] : 0.0;
      }
    }
    for (int a = 0; a < m.size; ++a) {
      auto target = weightedDirections_.row(row + a);
      // Multiplies the dyad's rows by its R^-1 block, row by row. Assigning the first term and
      // adding the others avoids clearing the target beforehand.
      target = m.inverse(a, 0) * directions_.row(row);
      for (int b = 1; b < m.size; ++b) target += m.inverse(a, b) * directions_.row(row + b);
    }
    // W'R^-1 w: a value's design row is its variable's mean and the scaled effects of its two
    // persons; sums by person and effect first, scaled below.
    for (int a = 0; a < m.size; ++a) {
      const int slot = m.slots[std::size_t(a)];
      const auto rw = weightedDirections_.row(row + a);
      projected_.row(slot / 2) += rw;
      effectSums_.row(dyad.first * 2 * Q + firstEffect(slot)) += rw;
      effectSums_.row(dyad.second * 2 * Q + secondEffect(slot)) += rw;
    }
    row += m.size;
  }
  // Person i's rows of W'R^-1 w: L' (the sums of its effects); L(l, k) is active effect l's
  // loading on column k.
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < r; ++k)
      for (int l = k; l < r; ++l)
        projected_.row(personColumn(algebra, i) + k) +=
            algebra.factor(l, k) * effectSums_.row(i * 2 * Q + algebra.effectOf[std::size_t(l)]);
  MatrixXd directProducts(F, F);
  directProducts.noalias() = directions_.transpose() * weightedDirections_;
  const MatrixXd projected = projected_;
  // With C^-1 = X'X, X the inverse of the Cholesky factor, the correction becomes a product of a
  // matrix with its own transpose, so the part subtracted is symmetric and never negative on the
  // diagonal.
  const MatrixXd whitened = inverseFactor_.triangularView<Eigen::Lower>() * projected;
  MatrixXd ai = directProducts;
  ai.noalias() -= whitened.transpose() * whitened;
  terms.averageInformation = MatrixXd::Zero(K, K);
  for (int f = 0; f < F; ++f)
    for (int g = 0; g < F; ++g)
      terms.averageInformation(free[std::size_t(f)], free[std::size_t(g)]) = 0.5 * ai(f, g);
  return true;
}

// Extracts from C^-1 = X'X just the parts the traces need: the rows of the means, each person's
// diagonal block, sums over persons, and the local blocks of the partial pairs. The whole inverse
// is formed only in expectedInformation.
void GroupEvaluator::selectedInverse(const PreparedGroup& group, const PointAlgebra& algebra) {
  const int Q = algebra.variables;
  const int r = algebra.effects;
  const int n = group.persons;
  const int p = Q + n * r;
  inverseFactor_.resize(p, p);
  invertLowerTriangle(coefficients_, inverseFactor_);
  const MatrixXd& X = inverseFactor_;
  meanRows_.noalias() = X.leftCols(Q).transpose() * X;
  diagonalBlocks_.assign(static_cast<std::size_t>(n), EffectMatrix(r, r));
  sumOfDiagonalBlocks_.setZero(r, r);
  MatrixXd columnSums = MatrixXd::Zero(p, r);
  // Without person effects in the model there are no person blocks (and no zero-width blocks
  // past the end of the matrices are formed).
  for (int i = 0; i < n && r > 0; ++i) {
    const int b = personColumn(algebra, i);
    // X is lower triangular, so a person's columns are zero above row b and products may start
    // there. The saving grows with the person's index.
    const auto block = X.block(b, b, p - b, r);
    diagonalBlocks_[std::size_t(i)].noalias() = block.transpose() * block;
    sumOfDiagonalBlocks_ += diagonalBlocks_[std::size_t(i)];
    // Sums the persons' columns of X, effect by effect. Two products with this narrow matrix then
    // replace sums over all pairs of persons.
    columnSums.bottomRows(p - b) += X.block(b, b, p - b, r);
  }
  if (r > 0) {
    // Gives, for each row of C^-1, the sum of its person blocks; the next product gives the sum of
    // all n x n person blocks, the diagonal ones included.
    personSums_.noalias() = X.transpose().triangularView<Eigen::Upper>() * columnSums;
    personSumsInner_.noalias() = columnSums.transpose() * columnSums;
  } else {
    // No person effect in the model (Eigen's triangular product wants columns).
    personSums_.resize(p, 0);
    personSumsInner_.resize(0, 0);
  }
  partialInverse_.resize(group.partialPairs.size());
  for (std::size_t k = 0; k < group.partialPairs.size(); ++k)
    localInverse(algebra, group.partialPairs[k][0], group.partialPairs[k][1], partialInverse_[k]);
}

// The part of C^-1 that belongs to one pair, in the column order of a dyad's design: means, first
// person, second person. It requires first < second and the parts set by selectedInverse.
void GroupEvaluator::localInverse(const PointAlgebra& algebra, int first, int second,
                                  LocalMatrix& local) const {
  const int Q = algebra.variables;
  const int r = algebra.effects;
  const int p = static_cast<int>(inverseFactor_.rows());
  const int bi = personColumn(algebra, first);
  const int bj = personColumn(algebra, second);
  local.resize(Q + 2 * r, Q + 2 * r);
  local.topLeftCorner(Q, Q) = meanRows_.leftCols(Q);
  if (r == 0) return;
  local.block(0, Q, Q, r) = meanRows_.middleCols(bi, r);
  local.block(0, Q + r, Q, r) = meanRows_.middleCols(bj, r);
  local.block(Q, 0, r, Q) = local.block(0, Q, Q, r).transpose();
  local.block(Q + r, 0, r, Q) = local.block(0, Q + r, Q, r).transpose();
  local.block(Q, Q, r, r) = diagonalBlocks_[std::size_t(first)];
  local.block(Q + r, Q + r, r, r) = diagonalBlocks_[std::size_t(second)];
  // The block of C^-1 between the two persons. Rows above bj are left out because the second
  // person's columns of X are zero there, which would not hold for the other order of persons.
  const EffectMatrix between =
      inverseFactor_.block(bj, bi, p - bj, r).transpose() * inverseFactor_.block(bj, bj, p - bj, r);
  local.block(Q, Q + r, r, r) = between;
  local.block(Q + r, Q, r, r) = between.transpose();
}

// Sum over the dyads of tr(T C^-1), T the matrix given for the dyad's mask and C^-1 cut to its two
// persons. The matrices must be symmetric and the full one unchanged by the swap. The cost depends
// on the number of partial pairs rather than on all pairs.
double GroupEvaluator::dyadSum(const PreparedGroup& group, const PointAlgebra& algebra,
                               const std::array<const LocalMatrix*, 16>& terms) const {
  const int Q = algebra.variables;
  const int r = algebra.effects;
  const double n = group.persons;
  const LocalMatrix& full = *terms[algebra.fullMask];
  // Every pair as if complete (the complete pattern is the same under the swap of the two
  // persons, so the first and second persons' blocks agree), then the partial pairs corrected.
  double total = 0.5 * n * (n - 1.0) * inner(full.topLeftCorner(Q, Q), meanRows_.leftCols(Q));
  total += 2.0 * (n - 1.0) * inner(full.block(0, Q, Q, r), personSums_.topRows(Q));
  total += (n - 1.0) * inner(full.block(Q, Q, r, r), sumOfDiagonalBlocks_);
  // All person blocks less the diagonal ones leave the blocks between different persons, each pair
  // in both orders. That accounts for both mirrored blocks of the local matrix, so no factor 2 is
  // needed.
  total += inner(full.block(Q + r, Q, r, r), personSumsInner_ - sumOfDiagonalBlocks_);
  for (std::size_t k = 0; k < group.partialPairs.size(); ++k) {
    const LocalMatrix& local = partialInverse_[k];
    // Takes off what the pair was wrongly given as a complete one, then adds the block of its real
    // mask. A pair with mask 0 has no ratings and is only taken off; entry 0 of terms is null and
    // must not be read.
    total -= inner(full, local);
    const int mask = group.partialPairs[k][2];
    if (mask != 0) total += inner(*terms[static_cast<std::size_t>(mask)], local);
  }
  return total;
}

// Computes 1/2 tr(P V_r P V_s) for the free parameters; the others keep zero rows and columns,
// which must be left out before inverting. It uses inverseFactor_, the sums over persons and the
// partial blocks as addInverse left them. Unlike the average information it needs the dense C^-1,
// so it costs more.
MatrixXd GroupEvaluator::expectedInformation(const PreparedGroup& group,
                                             const PointAlgebra& algebra) {
  const int Q = algebra.variables;
  const int r = algebra.effects;
  const int n = group.persons;
  const int p = Q + n * r;
  const std::vector<Parameter>& parameters = parametersOf(Q);
  const int K = static_cast<int>(parameters.size());
  MatrixXd gamma = MatrixXd::Zero(p, p);
  // C^-1 is formed in the lower triangle only and then mirrored, because the code below reads
  // blocks on both sides of the diagonal.
  gamma.selfadjointView<Eigen::Lower>().rankUpdate(inverseFactor_.transpose());
  gamma.triangularView<Eigen::StrictlyUpper>() = gamma.transpose();

  const std::size_t R = algebra.relationshipParameters.size();
  const std::size_t P = algebra.personParameters.size();
  // G_s = C^-1 A_s, A_s = W'R^-1 V_s R^-1 W (dense: a product of this size is faster whole
  // than split into the complete pattern and the partial pairs).
  // G_s = C^-1 A_s, A_s = W'R^-1 V_s R^-1 W = sum over dyads of its local block M(mask). As if
  // every pair were complete (the complete block is the same under the swap of the two persons:
  // M_m1 = M_m2, M_11 = M_22, M_12 symmetric), A has P M_mm on the means, (n - 1) M_m1 between
  // the means and each person, (n - 1) M_11 on a person and M_12 between two; the pairs that
  // are not complete take M(full) - M(mask) off again.
  std::vector<MatrixXd> weighted(R);
  const int c = algebra.localSize();
  std::array<int, 16> maskCounts{};
  for (const Dyad& dyad : group.dyads) ++maskCounts[dyad.mask];
  // Each pair that is not complete costs a product of p x c by c x c; beyond about p^2 / 2c^2
  // of them the whole A times C^-1 at once is faster.
  if (2.0 * double(group.partialPairs.size()) * c * c > double(p) * p) {
    // For one variable with both effects active and 20 persons, p = 41 and c = 5: 33 partial pairs
    // give 1650, below 1681, while 34 give 1700 and lead here.
    MatrixXd a(p, p);
    std::array<int, 10> at{};
    for (int q = 0; q < Q; ++q) at[std::size_t(q)] = q;
    for (std::size_t rp = 0; rp < R; ++rp) {
      a.setZero();
      for (const Dyad& dyad : group.dyads) {
        const LocalMatrix& local = algebra.masks[dyad.mask].patternCross[rp];
        for (int e = 0; e < r; ++e) {
          at[std::size_t(Q + e)] = personColumn(algebra, dyad.first) + e;
          at[std::size_t(Q + r + e)] = personColumn(algebra, dyad.second) + e;
        }
        for (int u = 0; u < c; ++u) {
          double* column = &a(0, at[std::size_t(u)]);
          for (int v = 0; v < c; ++v) column[at[std::size_t(v)]] += local(v, u);
        }
      }
      weighted[rp].noalias() = gamma * a;
    }
  }
  const double pairs = 0.5 * double(n) * double(n - 1);
  MatrixXd personSum = MatrixXd::Zero(p, r);  // sum over persons of gamma's person columns
  for (int i = 0; i < n && r > 0; ++i) personSum += gamma.middleCols(personColumn(algebra, i), r);
  Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, 0, Eigen::Dynamic, 10> gathered(p, c);
  Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, 0, Eigen::Dynamic, 10> product(p, c);
  std::array<int, 10> idx{};
  for (int q = 0; q < Q; ++q) idx[std::size_t(q)] = q;
  // The size test skips this loop when the branch above has already filled the matrices; it fills
  // either all of them or none.
  for (std::size_t rp = 0; rp < R && weighted[rp].size() == 0; ++rp) {
    const LocalMatrix& full = algebra.masks[algebra.fullMask].patternCross[rp];
    MatrixXd& g = weighted[rp];
    g.resize(p, p);
    const auto mm = full.topLeftCorner(Q, Q);
    g.leftCols(Q).noalias() = pairs * (gamma.leftCols(Q) * mm);
    if (r > 0) {
      const auto m1 = full.block(0, Q, Q, r);
      const auto p11 = full.block(Q, Q, r, r);
      const auto p12 = full.block(Q, Q + r, r, r);
      g.leftCols(Q).noalias() += double(n - 1) * (personSum * m1.transpose());
      MatrixXd common(p, r);
      common.noalias() = double(n - 1) * (gamma.leftCols(Q) * m1);
      common.noalias() += personSum * p12;
      // common includes the person's own column block times M_12, although nobody is paired with
      // themself. Subtracting p12 here removes it, so M_12 acts only on the other persons.
      const EffectMatrix own = double(n - 1) * p11 - p12;
      for (int i = 0; i < n; ++i) {
        const int b = personColumn(algebra, i);
        g.middleCols(b, r) = common;
        g.middleCols(b, r).noalias() += gamma.middleCols(b, r) * own;
      }
    }
    for (const std::array<int, 3>& pair : group.partialPairs) {
      const unsigned mask = static_cast<unsigned>(pair[2]);
      // For a pair without any rating the difference is the full block, which removes the pair
      // entirely. Only the columns of the means and of these two persons are changed.
      LocalMatrix difference = full;
      if (mask != 0) difference -= algebra.masks[mask].patternCross[rp];
      for (int e = 0; e < r; ++e) {
        idx[std::size_t(Q + e)] = personColumn(algebra, pair[0]) + e;
        idx[std::size_t(Q + r + e)] = personColumn(algebra, pair[1]) + e;
      }
      for (int u = 0; u < c; ++u) gathered.col(u) = gamma.col(idx[std::size_t(u)]);
      product.noalias() = gathered * difference;
      for (int u = 0; u < c; ++u) g.col(idx[std::size_t(u)]) -= product.col(u);
    }
  }
  // tr(G_r G_s) as sums of elementwise products with G_s' stored.
  std::vector<MatrixXd> weightedTransposed(R);
  for (std::size_t rp = 0; rp < R; ++rp) weightedTransposed[rp] = weighted[rp].transpose();
  // For the person parameters (V_r = Z (I (x) E_r) Z', K_r = L^-1 E_r L^-T):
  //   tr(P V_r P V_s), s a relationship parameter, = sum_i tr([G_s C^-1]_ii K_r);
  //   tr(C^-1 (I (x) K_r) C^-1 (I (x) K_s)) = sum K_r(b,c) K_s(d,a) T(a,b,d,c),
  //   T(a,b,d,c) = sum over persons i, j of C^-1_ij(a,b) C^-1_ij(d,c).
  std::vector<EffectMatrix> personBlocks(R);
  // Collects the diagonal person blocks of C^-1 A_s C^-1. P times the person columns reduces to
  // R^-1 W C^-1, so these traces have no separate term in R^-1 alone.
  for (std::size_t rp = 0; rp < R; ++rp) {
    EffectMatrix sum = EffectMatrix::Zero(r, r);
    for (int i = 0; i < n && r > 0; ++i) {
      const int b = personColumn(algebra, i);
      sum.noalias() += weighted[rp].middleRows(b, r) * gamma.middleCols(b, r);
    }
    personBlocks[rp] = sum;
  }
  // One pass over the n x n person blocks fills r^4 sums, 16 for two effects and 256 for four.
  // Afterwards each pair of person parameters costs r^4 operations, whatever the number of
  // persons.
  std::vector<double> blockProducts(std::size_t(r * r * r * r), 0.0);
  const auto at = [r](int a, int b, int d, int c) {
    return std::size_t(((a * r + b) * r + d) * r + c);
  };
  for (int i = 0; i < n && r > 0; ++i)
    for (int j = 0; j < n; ++j) {
      const auto block = gamma.block(personColumn(algebra, i), personColumn(algebra, j), r, r);
      for (int a = 0; a < r; ++a)
        for (int b = 0; b < r; ++b) {
          const double x = block(a, b);
          for (int d = 0; d < r; ++d)
            for (int c = 0; c < r; ++c) blockProducts[at(a, b, d, c)] += x * block(d, c);
        }
    }
  MatrixXd information = MatrixXd::Zero(K, K);
  for (std::size_t rp = 0; rp < R; ++rp)
    for (std::size_t sp = rp; sp < R; ++sp) {
      // The first part, tr(R^-1 V_r R^-1 V_s), is the same for all dyads with one mask, so it is
      // computed once per mask and multiplied by the count.
      double direct = 0.0;
      for (unsigned mask = 1; mask <= algebra.fullMask; ++mask) {
        if (maskCounts[mask] == 0) continue;
        const MaskAlgebra& m = algebra.masks[mask];
        const SlotMatrix left = m.inverse * m.pattern[rp];
        const SlotMatrix right = m.inverse * m.pattern[sp];
        direct += maskCounts[mask] * traceOfProduct(left, right);
      }
      std::array<LocalMatrix, 16> cross;
      std::array<const LocalMatrix*, 16> terms{};
      for (unsigned mask = 1; mask <= algebra.fullMask; ++mask) {
        const MaskAlgebra& m = algebra.masks[mask];
        const SlotMatrix middle = m.pattern[rp] * m.inverse * m.pattern[sp];
        const LocalMatrix b = m.scaledDesign.transpose() * middle * m.scaledDesign;
        // Adding the transpose does two things: it makes the block symmetric, as dyadSum requires,
        // and it supplies the factor 2 of the middle term in the expansion of tr(P V_r P V_s).
        cross[mask] = b + b.transpose();
        terms[mask] = &cross[mask];
      }
      const double value = 0.5 * (direct - dyadSum(group, algebra, terms) +
                                  inner(weighted[rp], weightedTransposed[sp]));
      const int k = algebra.relationshipParameters[rp];
      const int l = algebra.relationshipParameters[sp];
      information(k, l) = information(l, k) = value;
    }
  for (std::size_t pp = 0; pp < P; ++pp) {
    const int k = algebra.personParameters[pp];
    for (std::size_t rp = 0; rp < R; ++rp) {
      const int l = algebra.relationshipParameters[rp];
      information(k, l) = information(l, k) =
          0.5 * traceOfProduct(personBlocks[rp], algebra.personPattern[pp]);
    }
    for (std::size_t qp = pp; qp < P; ++qp) {
      const int l = algebra.personParameters[qp];
      const MatrixXd& kr = algebra.personPattern[pp];
      const MatrixXd& ks = algebra.personPattern[qp];
      double both = 0.0;
      for (int a = 0; a < r; ++a)
        for (int b = 0; b < r; ++b)
          for (int c = 0; c < r; ++c)
            for (int d = 0; d < r; ++d) both += kr(b, c) * ks(d, a) * blockProducts[at(a, b, d, c)];
      // Expands the trace with the person part of P written as identity minus C^-1: the product of
      // the identities gives n tr(K_r K_s), the two mixed terms use the sum of the diagonal
      // blocks, and both holds the term with C^-1 twice.
      const double value = 0.5 * (double(n) * traceOfProduct(kr, ks) -
                                  traceOfProduct(sumOfDiagonalBlocks_, kr * ks) -
                                  traceOfProduct(sumOfDiagonalBlocks_, ks * kr) + both);
      information(k, l) = information(l, k) = value;
    }
  }
  return information;
}

// Score and expected information for the variance of an effect outside the model, taken at
// variance 0, and the scores of its covariances with the active effects. A positive variance score
// means the likelihood rises when the effect enters. Needs the residual sums and inverse factor of
// the current point.
InactiveEffectScore GroupEvaluator::inactiveEffect(const PreparedGroup& group,
                                                   const PointAlgebra& algebra, int effect) {
  const int Q = algebra.variables;
  const int r = algebra.effects;
  const int n = group.persons;
  const int p = Q + n * r;
  MatrixXd direct = MatrixXd::Zero(n, n);  // Z_e'R^-1 Z_e
  MatrixXd across = MatrixXd::Zero(p, n);  // W'R^-1 Z_e
  for (const Dyad& dyad : group.dyads) {
    const MaskAlgebra& m = algebra.masks[dyad.mask];
    // One column per person of the dyad. For effect 0, slot 0 marks the first person, who rates
    // there, and slot 1 the second. Slots of the other variable leave zero rows.
    Eigen::Matrix<double, Eigen::Dynamic, 2, 0, 4, 2> indicator =
        Eigen::Matrix<double, Eigen::Dynamic, 2, 0, 4, 2>::Zero(m.size, 2);
    for (int a = 0; a < m.size; ++a) {
      const int slot = m.slots[std::size_t(a)];
      if (firstEffect(slot) == effect) indicator(a, 0) = 1.0;
      if (secondEffect(slot) == effect) indicator(a, 1) = 1.0;
    }
    const Eigen::Matrix<double, Eigen::Dynamic, 2, 0, 4, 2> weighted = m.inverse * indicator;
    const Eigen::Matrix2d block = indicator.transpose() * weighted;
    const int persons[2] = {dyad.first, dyad.second};
    for (int u = 0; u < 2; ++u)
      for (int v = 0; v < 2; ++v) direct(persons[u], persons[v]) += block(u, v);
    const Eigen::Matrix<double, Eigen::Dynamic, 2, 0, 10, 2> local =
        m.design.transpose() * weighted;
    for (int u = 0; u < 2; ++u) {
      auto column = across.col(persons[u]);
      column.head(Q) += local.col(u).head(Q);
      column.segment(personColumn(algebra, dyad.first), r) += local.col(u).segment(Q, r);
      column.segment(personColumn(algebra, dyad.second), r) += local.col(u).segment(Q + r, r);
    }
  }
  // Turns the product with C^-1 into a plain cross product, so that Z_e'P Z_e is found without the
  // dense inverse.
  const MatrixXd whitened = inverseFactor_.triangularView<Eigen::Lower>() * across;
  MatrixXd h = direct;
  h.noalias() -= whitened.transpose() * whitened;  // Z_e'P Z_e
  InactiveEffectScore result;
  const double u = personResiduals_.col(effect).squaredNorm();
  result.score = 0.5 * (u - h.trace());
  // V_e = Z_e Z_e', so tr(P V_e P V_e) is the trace of h squared, and for the symmetric h that is
  // the sum of its squared entries.
  result.information = 0.5 * h.squaredNorm();
  // Covariances with the active effects f: 1/2 (2 sum_i z_ie z_if - tr(P V_ef)), with
  // tr(P V_ef) = 2 sum_i [Z_e'P Z_f]_ii and Z_e'P Z L = (L_C^-1 W'R^-1 Z_e)' L_C^-1 E_persons.
  if (r > 0) {
    // Only the entries where a person's column meets the same person's effects count, because a
    // covariance links two effects of one person. Rows above b are zero in that person's part of
    // the inverse factor and are skipped.
    Eigen::RowVectorXd traces = Eigen::RowVectorXd::Zero(r);
    for (int i = 0; i < n; ++i) {
      const int b = personColumn(algebra, i);
      traces.noalias() +=
          whitened.col(i).tail(p - b).transpose() * inverseFactor_.block(b, b, p - b, r);
    }
    // The traces refer to the scaled effects; multiplying by L^-1 on the right brings them back to
    // the effects themselves, the scale of personResiduals_.
    const Eigen::RowVectorXd scaled = traces * algebra.factorInverse;  // by active effect
    for (int k = 0; k < r; ++k) {
      const int f = algebra.effectOf[std::size_t(k)];
      // Both terms carry a factor 2 that cancels the 1/2 of the score. Effects outside the model
      // keep the entry the result was created with.
      result.covarianceScores[std::size_t(f)] =
          personResiduals_.col(effect).dot(personResiduals_.col(f)) - scaled(k);
    }
  }
  return result;
}

}  // namespace kolvan::reml
