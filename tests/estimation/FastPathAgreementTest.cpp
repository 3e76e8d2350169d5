// The fast moments, components and jackknife against the straightforward
// single-pair loops of reference/, written on their own from the description:
// every stored float must be the same, bit for bit, on random groups of every
// size and every number of variables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "GroupFixture.h"
#include "estimation/Components.h"
#include "estimation/Jackknife.h"
#include "estimation/MomentSums.h"
#include "reference/ReferencePath.h"

namespace kolvan {
namespace {

using testing::groupFactors;
using testing::groupOptions;

template <typename T>
bool sameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Scores of one variable, drawn in one of four styles: small integers, two
// decimals around zero, one value for everybody, or a wide spread of magnitudes.
float drawScore(std::mt19937& random, int style) {
  switch (style) {
    case 0: return float(std::uniform_int_distribution<int>(1, 9)(random));
    case 1: return float(std::uniform_int_distribution<int>(-5000, 5000)(random) / 100.0);
    case 2: return 4.0f;
    default: {
      const double magnitude =
          std::pow(10.0, std::uniform_real_distribution<double>(-3, 3)(random));
      return float(std::uniform_real_distribution<double>(-1, 1)(random) * magnitude);
    }
  }
}

// A random group with its means formed the way the data reader forms them.
RoundRobinData randomGroup(std::mt19937& random, const ProblemOptions& options,
                           const GroupSizeFactors& factors) {
  RoundRobinData data;
  const int n = options.commonGroupSize;
  data.persons = n;
  data.variables = options.dyadicCount;
  for (int v = 1; v <= options.dyadicCount; ++v) {
    const int style = std::uniform_int_distribution<int>(0, 3)(random);
    for (int a = 1; a <= n; ++a)
      for (int p = 1; p <= n; ++p) data.scores(a, p, v) = drawScore(random, style);
    for (int a = 1; a <= n; ++a)
      for (int p = 1; p <= n; ++p) {
        if (p == a) continue;
        const double x = data.scores(a, p, v);
        data.actorMeans(a, v) += x / factors.sizeLess1;
        data.partnerMeans(p, v) += x / factors.sizeLess1;
        data.groupMeans(v) += x / factors.orderedPairs;
      }
  }
  return data;
}

struct Outcome {
  RoundRobinData data;
  GroupComponents components;
  JackknifeSums sums{};
};

void expectSame(const Outcome& fast, const Outcome& reference, const std::string& where) {
  const char* names[] = {"actor", "partner", "actorPartner", "relationship", "dyadicReciprocity"};
  for (int kind = 0; kind < kComponentKinds; ++kind) {
    const GroupComponents& f = fast.components;
    const GroupComponents& r = reference.components;
    EXPECT_TRUE(sameBits(f.component(kind), r.component(kind))) << where << " " << names[kind];
    EXPECT_TRUE(sameBits(f.jackknifeT[kind], r.jackknifeT[kind])) << where << " t " << names[kind];
    EXPECT_TRUE(sameBits(fast.sums[kind], reference.sums[kind])) << where << " J " << names[kind];
  }
  EXPECT_TRUE(
      sameBits(fast.components.diagonalActorPartner, reference.components.diagonalActorPartner))
      << where << " diagonal actor-partner";
  EXPECT_TRUE(sameBits(fast.data, reference.data)) << where << " restored means";
}

// Fills every value a workspace holds, up to the largest group, with NaN: a
// value a group reads without writing it first would spoil its sums.
void spoil(MomentWorkspace& workspace) {
  const double nan = std::nan("");
  const std::size_t rows = std::size_t(kMaxPersons) * 24;
  const std::size_t cells = rows * kMaxPersons;
  for (MomentLayout* layout : {&workspace.whole, &workspace.reduced}) {
    layout->actor.assign(rows, nan);
    layout->partner.assign(rows, nan);
    layout->same.assign(cells, nan);
    layout->crossed.assign(cells, nan);
  }
  workspace.scores.assign(cells, nan);
  workspace.mirrored.assign(cells, nan);
}

// One random group through both paths; the fast one in the workspace when
// one is given, else in a workspace of its own.
void compareGroup(int n, int V, int noReciprocity, int jackknife,
                  MomentWorkspace* workspace = nullptr) {
  const std::string where = "n=" + std::to_string(n) + " V=" + std::to_string(V) +
                            " noReciprocity=" + std::to_string(noReciprocity) +
                            " jackknife=" + std::to_string(jackknife);
  std::mt19937 random(unsigned(n * 1000 + V * 10 + noReciprocity * 2 + jackknife));
  const ProblemOptions options = groupOptions(n, V, noReciprocity, jackknife);
  const GroupSizeFactors factors = groupFactors(options);
  Outcome fast{randomGroup(random, options, factors), {}};
  Outcome reference = fast;

  MomentWorkspace own;
  MomentWorkspace& used = workspace ? *workspace : own;
  fast.components = estimateComponents(fast.data, factors, options.noReciprocity, used);
  reference.components = reference::components(reference.data, factors, options.noReciprocity);
  if (jackknife == 1) {
    fast.sums = jackknifeTests(fast.data, factors, options.noReciprocity, fast.components, used);
    reference.sums =
        reference::jackknife(reference.data, factors, options.noReciprocity, reference.components);
  }
  expectSame(fast, reference, where);
}

// The smallest group each setting admits: 4 with reciprocity, 3 without; with
// the jackknife one person more.
int smallest(int noReciprocity, int jackknife) { return (noReciprocity == 1 ? 3 : 4) + jackknife; }

// Every size of a classic group from the smallest, then a few larger ones of
// table runs, up to the largest.
std::vector<int> groupSizes(int noReciprocity, int jackknife) {
  std::vector<int> sizes;
  for (int n = smallest(noReciprocity, jackknife); n <= 45; ++n) sizes.push_back(n);
  for (const int n : {46, 54, 64, 77, kMaxPersons}) sizes.push_back(n);
  return sizes;
}

TEST(FastPathAgreement, ComponentsOfEverySize) {
  for (int noReciprocity = 0; noReciprocity <= 1; ++noReciprocity)
    for (const int n : groupSizes(noReciprocity, 0))
      for (int V = 1; V <= kMaxVariables; ++V) compareGroup(n, V, noReciprocity, 0);
}

// Every size, and every number of variables in each setting, one number of
// variables per size (the full grid of jackknives is slow under the
// sanitizers), plus the largest group.
TEST(FastPathAgreement, JackknifeOfEverySize) {
  for (int noReciprocity = 0; noReciprocity <= 1; ++noReciprocity) {
    for (const int n : groupSizes(noReciprocity, 1))
      compareGroup(n, 1 + (n + 7 * noReciprocity) % kMaxVariables, noReciprocity, 1);
    compareGroup(kMaxPersons, kMaxVariables, noReciprocity, 1);
  }
}

// One workspace passed from group to group, growing and shrinking in persons
// and variables, its values spoiled before each: every group's sums are still
// those of the straightforward loops.
TEST(FastPathAgreement, WorkspacePassedFromGroupToGroup) {
  MomentWorkspace workspace;
  const std::pair<int, int> groups[] = {{45, 20}, {5, 3}, {30, 9},  {45, 20}, {6, 1},
                                        {12, 17}, {5, 8}, {44, 16}, {7, 20}};
  for (const auto& [n, V] : groups) {
    spoil(workspace);
    compareGroup(n, V, 0, 1, &workspace);
    compareGroup(n, V, 1, 0, &workspace);
  }
}

// The kernel for processors without wide vectors gives the same sums.
TEST(FastPathAgreement, PortableKernelGivesTheSameSums) {
  std::mt19937 random(17);
  for (const auto& [n, V] : {std::pair{3, 1}, {4, 7}, {9, 20}, {26, 13}, {45, 20}}) {
    MomentLayout layout(n, V);
    std::uniform_real_distribution<float> score(0.0f, 9.0f);
    for (auto* values : {&layout.actor, &layout.partner, &layout.same, &layout.crossed}) {
      for (std::size_t i = 0; i < values->size(); ++i)
        if (int(i % std::size_t(layout.stride)) < V)
          (*values)[i] = double(score(random)) - double(score(random));
    }
    MomentMatrices wide;
    MomentMatrices portable;
    momentSums(layout, n - 1, n * (n - 1) - 1, wide);
    momentSumsPortable(layout, n - 1, n * (n - 1) - 1, portable);
    EXPECT_TRUE(sameBits(wide, portable)) << "n=" << n << " V=" << V;
  }
}

}  // namespace
}  // namespace kolvan
