#include "analysis/LashleyBondTests.h"

#include <algorithm>
#include <array>
#include <span>

#include "analysis/ResultRecords.h"
#include "estimation/LashleyBondErrors.h"
#include "numeric/Significance.h"

namespace kolvan {

namespace {

// One group's estimates and squared standard errors of a variable or a pair, by component.
struct ComponentValues {
  std::array<double, 6> estimates{};
  std::array<double, 6> squaredErrors{};
};

// Which components a variable and a pair have, with the variances each covariance involves
// (indices into the variable's own components: 0 actor, 1 partner, 3 relationship).
struct ComponentSpec {
  const char* name;
  ComponentKindOfTest kind;
  int firstVariance;   // of the first variable (or of the variable)
  int secondVariance;  // of the second variable (or of the variable); unused for a variance
};

constexpr ComponentSpec kVariableComponents[] = {
    {"actor_variance", ComponentKindOfTest::Variance, 0, 0},
    {"partner_variance", ComponentKindOfTest::Variance, 1, 1},
    {"relationship_variance", ComponentKindOfTest::Variance, 3, 3},
    {"actor_partner_covariance", ComponentKindOfTest::Covariance, 0, 1},
    {"relationship_covariance", ComponentKindOfTest::Covariance, 3, 3},
};

constexpr ComponentSpec kPairComponents[] = {
    {"actor_actor_covariance", ComponentKindOfTest::Covariance, 0, 0},
    {"partner_partner_covariance", ComponentKindOfTest::Covariance, 1, 1},
    {"actor_partner_covariance", ComponentKindOfTest::Covariance, 0, 1},
    {"partner_actor_covariance", ComponentKindOfTest::Covariance, 1, 0},
    {"intrapersonal_relationship_covariance", ComponentKindOfTest::Covariance, 3, 3},
    {"interpersonal_relationship_covariance", ComponentKindOfTest::Covariance, 3, 3},
};

// A construct's stable component: the pair component it is (index into kPairComponents) and,
// for a covariance, the pair component that is its variance.
struct ConstructComponentSpec {
  ComponentSpec spec;
  std::size_t pairComponent;
  std::size_t variance;
};

constexpr ConstructComponentSpec kConstructComponents[] = {
    {{"stable_actor_variance", ComponentKindOfTest::Variance, 0, 0}, 0, 0},
    {{"stable_partner_variance", ComponentKindOfTest::Variance, 0, 0}, 1, 1},
    {{"stable_relationship_variance", ComponentKindOfTest::Variance, 0, 0}, 4, 4},
    {{"stable_relationship_covariance", ComponentKindOfTest::Covariance, 0, 0}, 5, 4},
};

VariableComponents variableOf(const GroupComponents& c, int v) {
  return {c.actorActor(v, v), c.partnerPartner(v, v), c.actorPartner(v, v), c.relationship(v, v),
          c.dyadicReciprocity(v, v)};
}

// The variable's five values in the order of kVariableComponents (actor, partner, relationship,
// actor-partner, relationship covariance) from the members of VariableComponents.
std::array<double, 6> inTestOrder(const VariableComponents& x) {
  return {x.actor, x.partner, x.relationship, x.actorPartner, x.reciprocity, 0.0};
}

std::array<double, 6> inTestOrder(const CrossComponents& x) {
  return {x.actorActor,   x.partnerPartner, x.actorPartner,
          x.partnerActor, x.intrapersonal,  x.interpersonal};
}

// The variances of a variable by the indices of ComponentSpec.
std::array<double, 4> variancesOf(const VariableComponents& x) {
  return {x.actor, x.partner, 0.0, x.relationship};
}

// First < second: variable 1 is the earlier one. H is the actor of 1 with the partner of 2;
// the engine keeps actor r with partner c at actorPartner(r, c).
CrossComponents crossOf(const GroupComponents& c, int first, int second) {
  const int high = std::max(first, second), low = std::min(first, second);
  return {c.actorActor(high, low),       c.partnerPartner(high, low),
          c.actorPartner(first, second), c.actorPartner(second, first),
          c.relationship(high, low),     c.dyadicReciprocity(high, low)};
}

ComponentTestRecord record(const ComponentTest& test, const ComponentSpec& spec,
                           std::optional<int> group, const std::string& variable,
                           const std::string& other, TestDecisions& decisions) {
  ComponentTestRecord r;
  r.group = group;
  r.component = spec.name;
  r.variable = variable;
  r.otherVariable = other;
  r.estimate = test.estimate;
  r.standardError = test.standardError;
  r.t = test.t;
  r.p = test.p;
  r.degreesOfFreedom = test.degreesOfFreedom;
  r.sides = spec.kind == ComponentKindOfTest::Variance ? TestSides::One : TestSides::Two;
  r.undefinedReason = test.undefinedReason;
  if (test.t) {
    r.significant = reachesSignificance(float(*test.t), int(test.degreesOfFreedom), r.sides);
    if (test.standardError)
      r.interval = decisions.interval(test.estimate, *test.standardError, test.degreesOfFreedom);
  }
  return r;
}

// Every group's estimates and squared standard errors of one variable (second == 0) or of a
// pair, and the variances each group's tests are conditioned on.
struct GroupValues {
  bool pair = false;
  std::span<const ComponentSpec> specs;
  std::vector<ComponentValues> values;
  std::vector<std::array<double, 4>> variances1, variances2;
};

GroupValues groupValuesOf(const std::vector<PooledGroup>& groups, int first, int second) {
  GroupValues x;
  x.pair = second != 0;
  x.specs = x.pair ? std::span<const ComponentSpec>(kPairComponents)
                   : std::span<const ComponentSpec>(kVariableComponents);
  for (const PooledGroup& group : groups) {
    const GroupComponents& c = group.components;
    const int n = group.size;
    const VariableComponents v1 = variableOf(c, first);
    const VariableComponents v2 = x.pair ? variableOf(c, second) : v1;
    ComponentValues values;
    if (x.pair) {
      const CrossComponents cross = crossOf(c, first, second);
      values.estimates = inTestOrder(cross);
      values.squaredErrors = inTestOrder(crossSquaredErrors(v1, v2, cross, n));
    } else {
      values.estimates = inTestOrder(v1);
      values.squaredErrors = inTestOrder(variableSquaredErrors(v1, n));
    }
    x.values.push_back(values);
    x.variances1.push_back(variancesOf(v1));
    x.variances2.push_back(variancesOf(v2));
  }
  return x;
}

// The pooled variance of index i of a variable (1 or 2), weights n - 1.
double pooledVariance(const std::vector<PooledGroup>& groups,
                      const std::vector<std::array<double, 4>>& variances, int i) {
  double W = 0.0, sum = 0.0;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const double w = double(groups[g].size) - 1.0;
    W += w;
    sum += w * variances[g][static_cast<std::size_t>(i)];
  }
  return W > 0.0 ? sum / W : 0.0;
}

// The parts of the groups in the pooled test of component k of x.
std::vector<GroupComponentError> pooledParts(const std::vector<PooledGroup>& groups,
                                             const GroupValues& x, std::size_t k) {
  std::vector<GroupComponentError> parts;
  parts.reserve(groups.size());
  for (std::size_t g = 0; g < groups.size(); ++g)
    parts.push_back({x.values[g].estimates[k], x.values[g].squaredErrors[k], groups[g].size});
  return parts;
}

// The pooled test of component k of x, and its estimate and squared error.
PooledLashleyBondTest pooledTestOf(const std::vector<PooledGroup>& groups, const GroupValues& x,
                                   std::size_t k) {
  const ComponentSpec& spec = x.specs[k];
  const std::vector<GroupComponentError> parts = pooledParts(groups, x, k);
  const bool positive = pooledVariance(groups, x.variances1, spec.firstVariance) > 0.0 &&
                        pooledVariance(groups, x.variances2, spec.secondVariance) > 0.0;
  return {pooledComponentTest(parts, {spec.kind, positive}), pooledComponentError(parts)};
}

// A construct's covariance stands on the construct's own stable variance, not on a pair's.
void nameTheStableVariance(const ConstructComponentSpec& component, bool variancePositive,
                           ComponentTest& test) {
  if (component.spec.kind == ComponentKindOfTest::Covariance && !variancePositive &&
      !test.defined())
    test.undefinedReason = "the stable relationship variance at or below 0";
}

}  // namespace

std::vector<TwoIndicatorConstruct> twoIndicatorConstructs(const std::vector<int>& constructOf,
                                                          const std::vector<std::string>& names) {
  std::vector<TwoIndicatorConstruct> constructs;
  for (std::size_t c = 1; c <= names.size(); ++c) {
    std::vector<int> indicators;
    for (std::size_t v = 1; v <= constructOf.size(); ++v)
      if (constructOf[v - 1] == static_cast<int>(c)) indicators.push_back(static_cast<int>(v));
    if (indicators.size() == 2) constructs.push_back({names[c - 1], indicators[0], indicators[1]});
  }
  return constructs;
}

std::vector<ComponentTestRecord> lashleyBondTests(
    const std::vector<PooledGroup>& groups, const std::vector<int>& groupNumbers,
    const std::vector<std::string>& names, const ProblemOptions& options,
    const std::vector<TwoIndicatorConstruct>& constructs) {
  const int V = options.dyadicCount;
  std::vector<ComponentTestRecord> groupRecords, pooledRecords;
  TestDecisions decisions;

  // For one variable (second == 0) or a pair: each group's tests, the pooled tests.
  auto testComponents = [&](int first, int second) {
    const GroupValues x = groupValuesOf(groups, first, second);
    const std::string& name1 = names[static_cast<std::size_t>(first - 1)];
    const std::string name2 = x.pair ? names[static_cast<std::size_t>(second - 1)] : std::string();
    for (std::size_t k = 0; k < x.specs.size(); ++k) {
      const ComponentSpec& spec = x.specs[k];
      for (std::size_t g = 0; g < groups.size(); ++g) {
        const bool positive = x.variances1[g][static_cast<std::size_t>(spec.firstVariance)] > 0.0 &&
                              x.variances2[g][static_cast<std::size_t>(spec.secondVariance)] > 0.0;
        const ComponentTest test =
            groupComponentTest(x.values[g].estimates[k], x.values[g].squaredErrors[k],
                               groups[g].size, {spec.kind, positive});
        const int number = g < groupNumbers.size() ? groupNumbers[g] : static_cast<int>(g + 1);
        groupRecords.push_back(record(test, spec, number, name1, name2, decisions));
      }
      pooledRecords.push_back(
          record(pooledTestOf(groups, x, k).test, spec, std::nullopt, name1, name2, decisions));
    }
  };
  for (int v = 1; v <= V; ++v) testComponents(v, 0);
  for (int v = 1; v <= V; ++v)
    for (int w = v + 1; w <= V; ++w) testComponents(v, w);

  // A construct's stable components: its pair's covariances, each tested as the component of
  // the construct it is (a stable variance one-tailed, positive itself; the stable relationship
  // covariance when the stable relationship variance is positive).
  for (const TwoIndicatorConstruct& construct : constructs) {
    const GroupValues x = groupValuesOf(groups, construct.first, construct.second);
    for (const ConstructComponentSpec& component : kConstructComponents) {
      const std::size_t k = component.pairComponent;
      for (std::size_t g = 0; g < groups.size(); ++g) {
        const bool positive = x.values[g].estimates[component.variance] > 0.0;
        ComponentTest test =
            groupComponentTest(x.values[g].estimates[k], x.values[g].squaredErrors[k],
                               groups[g].size, {component.spec.kind, positive});
        nameTheStableVariance(component, positive, test);
        const int number = g < groupNumbers.size() ? groupNumbers[g] : static_cast<int>(g + 1);
        groupRecords.push_back(record(test, component.spec, number, construct.name, "", decisions));
        groupRecords.back().ofConstruct = true;
      }
      const bool positive =
          pooledComponentError(pooledParts(groups, x, component.variance)).estimate > 0.0;
      ComponentTest pooled =
          pooledComponentTest(pooledParts(groups, x, k), {component.spec.kind, positive});
      nameTheStableVariance(component, positive, pooled);
      pooledRecords.push_back(
          record(pooled, component.spec, std::nullopt, construct.name, "", decisions));
      pooledRecords.back().ofConstruct = true;
    }
  }

  // Group by group, each in the order of the components; the pooled tests last.
  std::stable_sort(groupRecords.begin(), groupRecords.end(),
                   [](const ComponentTestRecord& a, const ComponentTestRecord& b) {
                     return *a.group < *b.group;
                   });
  groupRecords.insert(groupRecords.end(), pooledRecords.begin(), pooledRecords.end());
  return groupRecords;
}

std::vector<PooledLashleyBondTest> pooledLashleyBondTests(const std::vector<PooledGroup>& groups,
                                                          int variables) {
  std::vector<PooledLashleyBondTest> tests;
  auto testComponents = [&](int first, int second) {
    const GroupValues x = groupValuesOf(groups, first, second);
    for (std::size_t k = 0; k < x.specs.size(); ++k) tests.push_back(pooledTestOf(groups, x, k));
  };
  for (int v = 1; v <= variables; ++v) testComponents(v, 0);
  for (int v = 1; v <= variables; ++v)
    for (int w = v + 1; w <= variables; ++w) testComponents(v, w);
  return tests;
}

}  // namespace kolvan
