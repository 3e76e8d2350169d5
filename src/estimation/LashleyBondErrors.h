#pragma once
// Standard errors of one group's variance and covariance components from the group's own
// estimates and size (Bond & Lashley 1996; Lashley & Bond 1997), the test of a component in
// one group, and the test of a component pooled over groups with weights n - 1.
// Everything is computed in double precision.
#include <optional>
#include <span>
#include <string>

namespace kolvan {

// One variable's components in one group (the engine's estimates, negative ones included).
struct VariableComponents {
  double actor = 0.0;         // A
  double partner = 0.0;       // B
  double actorPartner = 0.0;  // P, actor with partner effects of the same person
  double relationship = 0.0;  // C
  double reciprocity = 0.0;   // D, relationship covariance of the two directions of a dyad
};

// The covariances between variables 1 and 2 in one group.
struct CrossComponents {
  double actorActor = 0.0;      // F, actor of 1 with actor of 2
  double partnerPartner = 0.0;  // G, partner of 1 with partner of 2
  double actorPartner = 0.0;    // H, actor of 1 with partner of 2
  double partnerActor = 0.0;    // K, partner of 1 with actor of 2
  double intrapersonal = 0.0;   // I, relationship effect ij of 1 with ij of 2
  double interpersonal = 0.0;   // J, relationship effect ij of 1 with ji of 2
};

// The squared standard error of each of the five components of a group of n persons, in the
// members of the same names. Not finite for groups too small to have one (n < 3).
VariableComponents variableSquaredErrors(const VariableComponents& estimates, int n);

// The squared standard error of each cross component of variables 1 and 2 in a group of n
// persons, in the members of the same names. Not finite where undefined (n <= 3).
CrossComponents crossSquaredErrors(const VariableComponents& first,
                                   const VariableComponents& second,
                                   const CrossComponents& cross, int n);

// Variances are tested one-tailed (that they are positive), covariances two-tailed.
enum class ComponentKindOfTest { Variance, Covariance };

// A component's test. When undefined, standardError, t and p are empty and undefinedReason says
// why; degreesOfFreedom is set either way.
struct ComponentTest {
  double estimate = 0.0;
  std::optional<double> standardError;
  std::optional<double> t;
  std::optional<double> p;
  double degreesOfFreedom = 0.0;
  std::string undefinedReason;

  bool defined() const { return t.has_value(); }
};

// What decides whether a component can be tested besides its standard error: a variance must
// be positive; a covariance needs both of its variances positive.
struct TestConditions {
  ComponentKindOfTest kind = ComponentKindOfTest::Covariance;
  // For a variance: the estimate itself. For a covariance: whether both variances are > 0.
  bool variancesPositive = true;
};

// The test of one group's component: t = estimate / SE with n - 1 degrees of freedom.
ComponentTest groupComponentTest(double estimate, double squaredError, int n,
                                 const TestConditions& conditions);

// One group's part in a pooled test.
struct GroupComponentError {
  double estimate = 0.0;
  double squaredError = 0.0;
  int size = 0;  // persons in the group
};

// The pooled estimate sum w x / W and its squared standard error sum w^2 SE^2 / W^2, with
// weights w = n - 1 and W = sum w (both 0 without degrees of freedom). The square is as the
// groups' squares make it: negative estimates can make it negative.
struct PooledComponentError {
  double estimate = 0.0;
  double squaredError = 0.0;
  double degreesOfFreedom = 0.0;  // W
};
PooledComponentError pooledComponentError(std::span<const GroupComponentError> groups);

// Pooled over groups with weights w = n - 1, W = sum w: estimate sum w x / W,
// SE = sqrt(sum w^2 SE^2) / W with every group's SE^2 as computed, t = estimate / SE, W degrees
// of freedom. For a variance, conditions.variancesPositive is ignored: the pooled estimate
// decides.
ComponentTest pooledComponentTest(std::span<const GroupComponentError> groups,
                                  const TestConditions& conditions);

}  // namespace kolvan
