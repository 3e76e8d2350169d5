// The Lashley-Bond tests of a construct's stable components. The expected values are printed
// by tests/estimation/lashley_bond_reference.py (the construct of two indicators in groups of
// 6 and 9), which computes the pair formulas in exact fractions; the groups' values are exact
// in single precision, so the engine's stored components are the script's.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/LashleyBondTests.h"

namespace kolvan {
namespace {

struct Variable {
  float actor, partner, actorPartner, relationship, reciprocity;
};
struct Cross {
  float F, G, H, K, I, J;
};

// A group whose variables 1 and 2 are the indicators; variable 3 is another construct's only
// indicator.
PooledGroup groupOf(int n, const Variable& v1, const Variable& v2, const Cross& x) {
  PooledGroup group;
  group.size = n;
  GroupComponents& c = group.components;
  int v = 1;
  for (const Variable& own : {v1, v2, Variable{1.0f, 1.0f, 0.0f, 1.0f, 0.0f}}) {
    c.actorActor(v, v) = own.actor;
    c.partnerPartner(v, v) = own.partner;
    c.actorPartner(v, v) = own.actorPartner;
    c.diagonalActorPartner(v) = own.actorPartner;
    c.relationship(v, v) = own.relationship;
    c.dyadicReciprocity(v, v) = own.reciprocity;
    ++v;
  }
  c.actorActor(2, 1) = x.F;
  c.partnerPartner(2, 1) = x.G;
  c.actorPartner(1, 2) = x.H;  // actor of 1 with partner of 2
  c.actorPartner(2, 1) = x.K;
  c.relationship(2, 1) = x.I;
  c.dyadicReciprocity(2, 1) = x.J;
  return group;
}

std::vector<PooledGroup> constructGroups() {
  return {groupOf(6, {0.75f, 0.5f, 0.125f, 1.25f, 0.375f}, {0.625f, 1.0f, -0.25f, 0.875f, 0.25f},
                  {0.5f, 0.375f, 0.25f, -0.125f, 0.625f, 0.1875f}),
          groupOf(9, {1.5f, 0.25f, 0.5f, 2.0f, -0.5f}, {1.25f, 0.75f, 0.375f, 1.75f, 0.5f},
                  {1.0f, -0.125f, 0.5f, 0.25f, 1.125f, -0.375f})};
}

const ComponentTestRecord* find(const std::vector<ComponentTestRecord>& records,
                                std::optional<int> group, const std::string& component,
                                const std::string& variable) {
  for (const ComponentTestRecord& r : records)
    if (r.group == group && r.component == component && r.variable == variable) return &r;
  return nullptr;
}

TEST(ConstructLashleyBondTests, OnlyConstructsOfTwoIndicatorsAreTested) {
  // LIKING: variables 1 and 3; SOLE: variable 2 alone; TRIO: variables 4, 5 and 6.
  const std::vector<TwoIndicatorConstruct> constructs =
      twoIndicatorConstructs({1, 2, 1, 3, 3, 3}, {"LIKING", "SOLE", "TRIO"});
  ASSERT_EQ(constructs.size(), 1u);
  EXPECT_EQ(constructs[0].name, "LIKING");
  EXPECT_EQ(constructs[0].first, 1);
  EXPECT_EQ(constructs[0].second, 3);
  EXPECT_TRUE(twoIndicatorConstructs({}, {}).empty());
}

TEST(ConstructLashleyBondTests, StableComponentsAreThePairsCovariancesWithTheirErrors) {
  ProblemOptions options;
  options.dyadicCount = 3;
  const std::vector<PooledGroup> groups = constructGroups();
  const std::vector<ComponentTestRecord> records =
      lashleyBondTests(groups, {1, 2}, {"LIKE Q", "LIKE B", "OTHER"}, options, {{"LIKING", 1, 2}});

  struct Expected {
    std::optional<int> group;
    const char* component;
    const char* pairComponent;
    double estimate, standardError, t;  // the script's; SE 0 where undefined
    const char* reason;
  };
  const Expected cases[] = {
      {1, "stable_actor_variance", "actor_actor_covariance", 0.5, 0.44455439696947385,
       1.124721751507799, ""},
      {2, "stable_actor_variance", "actor_actor_covariance", 1.0, 0.6382936345837783,
       1.566677068073983, ""},
      {std::nullopt, "stable_actor_variance", "actor_actor_covariance", 0.80769230769230771,
       0.4283967371893907, 1.8853838920235135, ""},
      {1, "stable_partner_variance", "partner_partner_covariance", 0.375, 0.44460669680188464,
       0.84344208644949592, ""},
      // A negative stable variance is not tested in its group, but its squared error counts
      // in the pooled one.
      {2, "stable_partner_variance", "partner_partner_covariance", -0.125, 0, 0,
       "variance at or below 0"},
      {std::nullopt, "stable_partner_variance", "partner_partner_covariance", 0.067307692307692304,
       0.22531955046611216, 0.29872104825548779, ""},
      {1, "stable_relationship_variance", "intrapersonal_relationship_covariance", 0.625,
       0.27581450892653475, 2.2660156727522751, ""},
      {std::nullopt, "stable_relationship_variance", "intrapersonal_relationship_covariance",
       0.93269230769230771, 0.20377919352129154, 4.5769751640265319, ""},
      {2, "stable_relationship_covariance", "interpersonal_relationship_covariance", -0.375,
       0.28273347951295413, -1.3263374420531562, ""},
      {std::nullopt, "stable_relationship_covariance", "interpersonal_relationship_covariance",
       -0.15865384615384615, 0.20377919352129154, -0.77855763099420383, ""},
  };
  for (const Expected& e : cases) {
    SCOPED_TRACE(std::string(e.component) + " group " + std::to_string(e.group.value_or(0)));
    const ComponentTestRecord* r = find(records, e.group, e.component, "LIKING");
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->ofConstruct);
    EXPECT_TRUE(r->otherVariable.empty());
    EXPECT_DOUBLE_EQ(r->estimate, e.estimate);
    EXPECT_EQ(r->degreesOfFreedom, e.group ? groups[*e.group - 1].size - 1.0 : 13.0);
    if (*e.reason != '\0') {
      EXPECT_FALSE(r->t);
      EXPECT_EQ(r->undefinedReason, e.reason);
      continue;
    }
    ASSERT_TRUE(r->t && r->standardError && r->p);
    EXPECT_NEAR(*r->standardError, e.standardError, 1e-12 * e.standardError);
    EXPECT_NEAR(*r->t, e.t, 1e-12 * std::fabs(e.t));
    // The pair's record of the same covariance: same estimate and error; a stable variance is
    // tested one-tailed, so its p is half the pair's two-tailed p (t > 0 here).
    const ComponentTestRecord* pair = find(records, e.group, e.pairComponent, "LIKE Q");
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->otherVariable, "LIKE B");
    EXPECT_DOUBLE_EQ(*pair->standardError, *r->standardError);
    const bool variance = std::string(e.component).find("_variance") != std::string::npos;
    EXPECT_EQ(r->sides, variance ? TestSides::One : TestSides::Two);
    EXPECT_NEAR(*r->p, variance ? *pair->p / 2.0 : *pair->p, 1e-15);
  }
  // The single-indicator construct's variable is no construct here; the construct records come
  // after the pair records of each group, and the pooled ones last.
  std::size_t lastOfGroup1 = 0, firstConstructOfGroup1 = records.size();
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records[i].group != 1) continue;
    if (records[i].ofConstruct)
      firstConstructOfGroup1 = std::min(firstConstructOfGroup1, i);
    else
      lastOfGroup1 = i;
  }
  EXPECT_LT(lastOfGroup1, firstConstructOfGroup1);
  EXPECT_FALSE(records.back().group);
  EXPECT_EQ(records.back().component, "stable_relationship_covariance");
}

// The stable relationship covariance needs the stable relationship variance above 0, in the
// group and pooled.
TEST(ConstructLashleyBondTests, RelationshipCovarianceNeedsAPositiveStableRelationshipVariance) {
  ProblemOptions options;
  options.dyadicCount = 2;
  std::vector<PooledGroup> groups = constructGroups();
  for (PooledGroup& group : groups) group.components.relationship(2, 1) = -0.25f;
  const std::vector<ComponentTestRecord> records =
      lashleyBondTests(groups, {1, 2}, {"LIKE Q", "LIKE B"}, options, {{"LIKING", 1, 2}});
  for (const std::optional<int> group : {std::optional<int>(1), std::optional<int>()}) {
    const ComponentTestRecord* r = find(records, group, "stable_relationship_covariance", "LIKING");
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->t);
    EXPECT_EQ(r->undefinedReason, "the stable relationship variance at or below 0");
  }
}

}  // namespace
}  // namespace kolvan
