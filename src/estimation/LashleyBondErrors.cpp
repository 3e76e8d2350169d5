/*
 * Evaluates closed formulas for the squared errors of components and turns an estimate with its
 * squared error into a t test. Every squared error is a sum of products of two estimates, weighted
 * by rational functions of the group size. variableSquaredErrors and crossSquaredErrors supply the
 * squared errors, which the caller hands with the estimates to groupComponentTest, or collects per
 * group for pooledComponentTest. Both tests end in finishTest, which alone judges whether a t
 * value exists. The formulas do not check the size: a zero divisor yields an infinity or NaN,
 * which finishTest reports as a reason. No state is kept between calls.
 */
#include "estimation/LashleyBondErrors.h"

#include <cmath>
#include <initializer_list>

#include "numeric/StudentT.h"

namespace kolvan {

namespace {

// The polynomial with the given coefficients, highest power first, at n.
double polynomial(std::initializer_list<double> coefficients, double n) {
  // Horner's scheme: {1, -3, 6} at n = 4 runs 1, 1, 10. A missing power needs an explicit 0
  // coefficient, or all higher powers shift down by one.
  double value = 0.0;
  for (const double c : coefficients) value = value * n + c;
  return value;
}

double squared(double x) { return x * x; }

// The squared standard error of a person covariance S between the person variances U (of
// variable 1) and V (of variable 2), with the near and far relationship covariances N and R.
struct PersonCovarianceTerms {
  double S, U, V, N, R;
};

// N and R are not interchangeable: mixedPart weights N by n - 1 and R by 1, and c4 and c5 differ.
// The relationship parts of both variables are read from first and second, so U must belong to
// first and V to second.
double personCovarianceSquaredError(const PersonCovarianceTerms& x, const VariableComponents& first,
                                    const VariableComponents& second, const CrossComponents& cross,
                                    double n) {
  const double C1 = first.relationship, D1 = first.reciprocity;
  const double C2 = second.relationship, D2 = second.reciprocity;
  const double I = cross.intrapersonal, J = cross.interpersonal;
  const double c1 = polynomial({1, -14, 89, -342, 872, -1505, 1698, -1063, 116, 292, -224, 64}, n);
  const double c2 = polynomial({1, -12, 66, -227, 534, -857, 883, -416, -148, 224, -64}, n);
  const double c3 = polynomial({1, -11, 48, -93, -2, 388, -763, 572, 4, -224, 64}, n);
  const double c4 =
      polynomial({1, -16, 117, -520, 1540, -3083, 3970, -2689, -4, 1212, -544, -64}, n);
  const double c5 = polynomial({1, -11, 42, -33, -258, 976, -1453, 788, 348, -544, -64}, n);
  const double c6 = 2.0 * polynomial({1, -14, 92, -383, 1074, -1963, 2101, -752, -780, 544, 64}, n);
  // The factor n - 3 makes this divisor zero for three persons, so the result is then not finite.
  const double c7 = (n - 3.0) * n * polynomial({1, -9, 35, -75, 76, -12, -48}, n);
  const double m1 = n - 1.0, m2 = n - 2.0, m3 = n - 3.0, p1 = n + 1.0;
  // With n = 4, U = V = 2 and S = 1 this is (3 * 4 + 1 * 1) / (2 * 5) = 1.3.
  const double personPart = (m1 * x.U * x.V + m3 * squared(x.S)) / (m2 * p1);
  const double mixedPart = (squared(m1) * (x.U * C2 + C1 * x.V) + m1 * (x.U * D2 + D1 * x.V) +
                            2.0 * m3 * x.S * (m1 * x.N + x.R)) /
                           (squared(m2) * n * p1);
  const double relationshipPart = (c1 * C1 * C2 + c2 * (C1 * D2 + D1 * C2) + c3 * D1 * D2 +
                                   c4 * squared(x.N) + c5 * squared(x.R) + c6 * I * J) /
                                  (m2 * m2 * m2 * n * n * p1 * c7);
  return personPart + mixedPart + relationshipPart;
}

}  // namespace

VariableComponents variableSquaredErrors(const VariableComponents& e, int size) {
  const double n = size;
  const double A = e.actor, B = e.partner, P = e.actorPartner;
  const double C = e.relationship, D = e.reciprocity;
  const double m1 = n - 1.0, m2 = n - 2.0, m3 = n - 3.0, p1 = n + 1.0;
  // At n = 4, w is 10 * 8 = 80 and M is 80 * 5 * 16 * 4 = 25600.
  const double w = polynomial({1, -3, 6}, n) * polynomial({1, -3, 4}, n);
  const double M = w * p1 * n * n * m2 * m2;
  const double k1 = polynomial({1, -7, 28, -66, 102, -84, 32}, n);
  const double k2 = polynomial({1, -1, -2, 16}, n) * polynomial({1, -2, 2}, n);
  const double k3 = polynomial({1, -5, 20, -42, 60, -32}, n);
  const double k4 = polynomial({1, -5, 19, -45, 90, -96, 64}, n);
  const double k5 = polynomial({1, -7, 31, -83, 150, -144, 64}, n);

  // The part shared by the actor and the partner variance, and the one of each.
  const double relationshipPart =
      2.0 * k1 * C * C / M + 2.0 * k2 * D * D / M + 4.0 * k3 * C * D / M;
  // X is the actor or the partner variance; nothing else differs between the two results.
  auto personVariance = [&](double X) {
    return 2.0 * X * X / p1 + relationshipPart + 4.0 * X * (m1 * C + D) / (p1 * n * m2);
  };

  VariableComponents se2;
  se2.actor = personVariance(A);
  se2.partner = personVariance(B);
  se2.relationship = (2.0 * polynomial({1, -3, 5}, n) * (C * C + D * D) + 4.0 * C * D) / w;
  // The formula is symmetric in C and D, so both components share one squared error. For n = 4, C
  // = 1 and D = 0 it is 2 * 9 / 80 = 0.225.
  se2.reciprocity = se2.relationship;
  se2.actorPartner = m3 * P * P / (p1 * m2) + k4 * C * C / M + k5 * D * D / M +
                     m1 * A * B / (p1 * m2) + m1 * (A + B) * (m1 * C + D) / (p1 * n * m2 * m2) +
                     2.0 * m3 * P * (C + m1 * D) / (p1 * n * m2 * m2) + 4.0 * k3 * C * D / M;
  return se2;
}

CrossComponents crossSquaredErrors(const VariableComponents& first,
                                   const VariableComponents& second, const CrossComponents& cross,
                                   int size) {
  const double n = size;
  const double I = cross.intrapersonal, J = cross.interpersonal;
  const double A1 = first.actor, B1 = first.partner, A2 = second.actor, B2 = second.partner;
  auto person = [&](double S, double U, double V, double N, double R) {
    return personCovarianceSquaredError({S, U, V, N, R}, first, second, cross, n);
  };
  CrossComponents se2;
  se2.actorActor = person(cross.actorActor, A1, A2, I, J);
  se2.partnerPartner = person(cross.partnerPartner, B1, B2, I, J);
  se2.actorPartner = person(cross.actorPartner, A1, B2, J, I);
  se2.partnerActor = person(cross.partnerActor, B1, A2, J, I);

  const double C1 = first.relationship, D1 = first.reciprocity;
  const double C2 = second.relationship, D2 = second.reciprocity;
  const double c7 = (n - 3.0) * n * polynomial({1, -9, 35, -75, 76, -12, -48}, n);
  se2.intrapersonal = (polynomial({1, -9, 32, -57, 43, 6, -8}, n) * (C1 * C2 + D1 * D2) +
                       2.0 * polynomial({1, -6, 3, 18, -8}, n) * I * J +
                       polynomial({1, -6, 11, -6, 8}, n) * (C1 * D2 + D1 * C2) +
                       polynomial({1, -9, 28, -33, -9, 54, 8}, n) * (I * I + J * J)) /
                      c7;
  se2.interpersonal = se2.intrapersonal;
  return se2;
}

namespace {

ComponentTest finishTest(double estimate, double squaredError, double degreesOfFreedom,
                         const TestConditions& conditions) {
  ComponentTest test;
  test.estimate = estimate;
  test.degreesOfFreedom = degreesOfFreedom;
  const bool variance = conditions.kind == ComponentKindOfTest::Variance;
  // This check comes first because an infinite squared error would pass the later ones and give t
  // = 0 with a p value.
  if (!std::isfinite(estimate) || !std::isfinite(squaredError)) {
    test.undefinedReason = "standard error not defined for this group size";
  } else if (variance && !(estimate > 0.0)) {
    test.undefinedReason = "variance at or below 0";
  } else if (!variance && !conditions.variancesPositive) {
    test.undefinedReason = "a variance of the pair at or below 0";
  } else if (!(squaredError > 0.0)) {
    test.undefinedReason = "squared standard error at or below 0";
  } else if (!(degreesOfFreedom > 0.0)) {
    test.undefinedReason = "no degrees of freedom";
  }
  // The estimate and degrees of freedom are already stored, so an undefined test still carries
  // them.
  if (!test.undefinedReason.empty()) return test;
  const double standardError = std::sqrt(squaredError);
  const double t = estimate / standardError;
  const auto p = variance ? upperTailPValue(t, degreesOfFreedom)
                          : twoTailedPValue(t, degreesOfFreedom);
  // The quotient can overflow even when both inputs are finite. t and p are stored only after this
  // check, so a defined test has both.
  if (!std::isfinite(t) || !p) {
    test.undefinedReason = "t not finite";
    return test;
  }
  test.standardError = standardError;
  test.t = t;
  test.p = p;
  return test;
}

}  // namespace

ComponentTest groupComponentTest(double estimate, double squaredError, int n,
                                 const TestConditions& conditions) {
  return finishTest(estimate, squaredError, double(n) - 1.0, conditions);
}

// Sizes 4 and 6 give weights 3 and 5, so W = 8. Estimates 2 and 1 pool to 11 / 8 = 1.375, and
// squared errors 0.4 and 0.2 to (3.6 + 5) / 64 = 0.134375. One infinite or NaN squared error makes
// the pooled one not finite too.
PooledComponentError pooledComponentError(std::span<const GroupComponentError> groups) {
  double W = 0.0, weightedSum = 0.0, weightedSquares = 0.0;
  for (const GroupComponentError& g : groups) {
    const double w = double(g.size) - 1.0;
    W += w;
    weightedSum += w * g.estimate;
    weightedSquares += w * w * g.squaredError;
  }
  // Holds for an empty span or groups of one person, where the division would be 0 / 0.
  if (!(W > 0.0)) return {};
  // SE = sqrt(sum w^2 SE^2) / W, so SE^2 = sum w^2 SE^2 / W^2.
  return {weightedSum / W, weightedSquares / (W * W), W};
}

ComponentTest pooledComponentTest(std::span<const GroupComponentError> groups,
                                  const TestConditions& conditions) {
  const PooledComponentError pooled = pooledComponentError(groups);
  // Without this early return, the zeros from an empty pool would be reported as a variance or
  // squared error at or below 0.
  if (!(pooled.degreesOfFreedom > 0.0)) {
    ComponentTest test;
    test.undefinedReason = "no degrees of freedom";
    return test;
  }
  return finishTest(pooled.estimate, pooled.squaredError, pooled.degreesOfFreedom, conditions);
}

}  // namespace kolvan
