#include "estimation/Jackknife.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "estimation/Components.h"
#include "estimation/MomentSums.h"
#include "numeric/Significance.h"

namespace kolvan {

namespace {

// Turns the means into sums (row, column and grand totals), or the sums back into means.
void scaleMeans(RoundRobinData& data, const GroupSizeFactors& factors, bool toSums) {
  const double cells = double(factors.orderedPairsLess1) + 1.0;
  const double n1 = factors.sizeLess1;
  for (int v = 1; v <= data.variables; ++v) {
    float& m = data.groupMeans(v);
    m = toSums ? float(m * cells) : float(m / cells);
    for (int p = 1; p <= data.persons; ++p) {
      float& r = data.actorMeans(p, v);
      float& c = data.partnerMeans(p, v);
      r = toSums ? float(r * n1) : float(r / n1);
      c = toSums ? float(c * n1) : float(c / n1);
    }
  }
}

// The scores of the group in double precision, stride values a cell: the cell
// (c0, c) at row c and the mirrored cell (c, c0) beside it, so that the cells of
// a reduced group are copied row by row. The padding of every cell is 0. The
// storage is the workspace's.
struct GroupCells {
  GroupCells(const RoundRobinData& data, int n, int V, int stride_, MomentWorkspace& workspace)
      : persons(n),
        stride(std::size_t(stride_)),
        scores(workspace.scores),
        mirrored(workspace.mirrored) {
    scores.resize(std::size_t(n) * std::size_t(n) * stride);
    mirrored.resize(scores.size());
    for (int c = 1; c <= n; ++c)
      for (int c0 = 1; c0 <= n; ++c0) {
        double* score = &scores[index(c, c0)];
        double* mirror = &mirrored[index(c, c0)];
        for (std::size_t v = std::size_t(V); v < stride; ++v) score[v] = mirror[v] = 0.0;
      }
    for (int v = 1; v <= V; ++v)
      for (int c = 1; c <= n; ++c)
        for (int c0 = 1; c0 <= n; ++c0) {
          scores[index(c, c0) + std::size_t(v - 1)] = data.scores(c0, c, v);
          mirrored[index(c, c0) + std::size_t(v - 1)] = data.scores(c, c0, v);
        }
  }
  std::size_t index(int c, int c0) const {
    return (std::size_t(c - 1) * std::size_t(persons) + std::size_t(c0 - 1)) * stride;
  }
  int persons;
  std::size_t stride;
  AlignedDoubles& scores;
  AlignedDoubles& mirrored;
};

// The widest row of a layout.
constexpr std::size_t kMaxStride =
    (kMaxVariables + MomentLayout::kLanes - 1) / MomentLayout::kLanes * MomentLayout::kLanes;

// Eight doubles, a block of the layout (the stride is a multiple of eight).
using Eight = double __attribute__((vector_size(MomentLayout::kLanes * sizeof(double))));

// The means of the group without person k: the group mean MJ and the actor
// and partner means RJ, CJ of the persons c != k.
struct ReducedMeans {
  VariableVector MJ{};
  PersonMatrix RJ{};
  PersonMatrix CJ{};
};

// A copy for wide vectors where the processor has them, chosen at run time on
// x86-64. Not under ThreadSanitizer: the loader runs the chooser before the
// sanitizer's runtime is ready for instrumented code.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KOLVAN_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define KOLVAN_THREAD_SANITIZER 1
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && \
    !defined(KOLVAN_THREAD_SANITIZER)
#define KOLVAN_WIDE_CLONES __attribute__((target_clones("avx512f", "default")))
#else
#define KOLVAN_WIDE_CLONES
#endif

// The deviations of the group without person k from its reduced means: the
// persons c != k, and for each c its cells (c0, c) over the actors c0 != k, c.
// The padding columns stay 0 - 0. Built for wide vectors where there are any.
KOLVAN_WIDE_CLONES void layReducedGroup(const GroupCells& cells, int k, const ReducedMeans& reduced,
                                        MomentLayout& layout) {
  const VariableVector& MJ = reduced.MJ;
  const PersonMatrix& RJ = reduced.RJ;
  const PersonMatrix& CJ = reduced.CJ;
  const int n = cells.persons;
  const std::size_t stride = cells.stride;
  std::array<double, kMaxStride> mj{};
  for (int v = 1; v <= layout.variables; ++v) mj[std::size_t(v - 1)] = MJ(v);
  int o = 0;
  int cell = 0;
  for (int c = 1; c <= n; ++c) {
    if (c == k) continue;
    double* actor = layout.actorRow(o);
    double* partner = layout.partnerRow(o);
    for (int v = 1; v <= layout.variables; ++v) {
      actor[v - 1] = RJ(c, v) - mj[std::size_t(v - 1)];
      partner[v - 1] = CJ(c, v) - mj[std::size_t(v - 1)];
    }
    for (std::size_t v = std::size_t(layout.variables); v < stride; ++v)
      actor[v] = partner[v] = 0.0;
    ++o;
    for (int c0 = 1; c0 <= n; ++c0) {
      if (c0 == k || c0 == c) continue;
      const double* x = &cells.scores[cells.index(c, c0)];
      const double* y = &cells.mirrored[cells.index(c, c0)];
      double* same = layout.sameCell(cell);
      double* crossed = layout.crossedCell(cell);
      for (std::size_t v = 0; v < stride; v += MomentLayout::kLanes) {
        Eight score, mirrored, mean;
        std::memcpy(&score, x + v, sizeof score);
        std::memcpy(&mirrored, y + v, sizeof mirrored);
        std::memcpy(&mean, mj.data() + v, sizeof mean);
        score -= mean;
        mirrored -= mean;
        std::memcpy(same + v, &score, sizeof score);
        std::memcpy(crossed + v, &mirrored, sizeof mirrored);
      }
      ++cell;
    }
  }
}

constexpr std::array<int, kComponentKinds> kKinds = {kActor, kPartner, kActorPartner, kRelationship,
                                                     kDyadicReciprocity};

// Component m of the six estimates that each kind is compared with.
constexpr std::array<int, kComponentKinds> kEstimateOf = {1, 4, 2, 5, 6};

}  // namespace

JackknifeSums jackknifeTests(RoundRobinData& data, const GroupSizeFactors& factors,
                             bool noReciprocity, GroupComponents& components) {
  MomentWorkspace workspace;
  return jackknifeTests(data, factors, noReciprocity, components, workspace);
}

JackknifeSums jackknifeTests(RoundRobinData& data, const GroupSizeFactors& factors,
                             bool noReciprocity, GroupComponents& components,
                             MomentWorkspace& workspace) {
  const int n = data.persons;
  const int V = data.variables;
  const double n2 = factors.sizeLess2;
  const double reducedCells = factors.sizeLess1TimesLess2;
  const double reducedPairs = reducedCells - 1.0;
  JackknifeSums J{};  // zero, lower triangle and both triangles of actorPartner
  const auto& X = data.scores;

  scaleMeans(data, factors, true);
  ReducedMeans reduced;
  VariableVector& MJ = reduced.MJ;
  PersonMatrix& RJ = reduced.RJ;
  PersonMatrix& CJ = reduced.CJ;
  MomentLayout& layout = workspace.reduced;
  layout.reshape(n - 1, V);
  const GroupCells cells(data, n, V, layout.stride, workspace);
  MomentMatrices moments;
  for (int k = 1; k <= n; ++k) {
    for (int v = 1; v <= V; ++v) {
      MJ(v) =
          float(((double(data.groupMeans(v)) - data.actorMeans(k, v)) - data.partnerMeans(k, v)) /
                reducedCells);
      for (int c = 1; c <= n; ++c) {
        if (c == k) continue;
        RJ(c, v) = float((double(data.actorMeans(c, v)) - X(c, k, v)) / n2);
        CJ(c, v) = float((double(data.partnerMeans(c, v)) - X(k, c, v)) / n2);
      }
    }
    layReducedGroup(cells, k, reduced, layout);
    momentSums(layout, n2, reducedPairs, moments);
    for (int v = 1; v <= V; ++v) {
      for (int w = 1; w <= v; ++w) {
        MomentVector S;
        for (int m = 1; m <= 6; ++m) S(m) = moments[m - 1](v, w);
        const MomentVector T = solveComponents(factors.jackknifeInverse, S, noReciprocity);
        for (std::size_t x = 0; x < kKinds.size(); ++x) {
          const int kind = kKinds[x];
          const double deviation = double(components.component(kind)(v, w)) - T(kEstimateOf[x]);
          J[kind](v, w) += deviation * deviation;
        }
        if (v != w) {
          const double deviation = double(components.actorPartner(w, v)) - T(3);
          J[kActorPartner](w, v) += deviation * deviation;
        }
      }
    }
  }

  // Each full-group estimate divided by its jackknife standard error.
  // The scale a standard error is judged against: the pair's total variances (actor, partner and
  // relationship, negatives counted as 0), or the estimate where it is larger.
  auto& t = components.jackknifeT;
  const float m = factors.sizeLess1;
  auto totalVariance = [&](int v) {
    double total = 0.0;
    for (const float x : {components.actorActor(v, v), components.partnerPartner(v, v),
                          components.relationship(v, v)})
      if (x > 0.0f) total += x;
    return total;
  };
  for (int v = 1; v <= V; ++v) {
    for (int w = 1; w <= v; ++w) {
      const double pairScale = std::sqrt(totalVariance(v) * totalVariance(w));
      auto scaleOf = [&](float estimate) { return std::max(pairScale, std::fabs(double(estimate))); };
      for (const int kind : kKinds) {
        const float estimate = components.component(kind)(v, w);
        t[kind](v, w) = jackknifeT(estimate, J[kind](v, w), m, scaleOf(estimate));
      }
      if (v != w) {
        for (const int kind : {kActor, kPartner, kRelationship, kDyadicReciprocity}) {
          t[kind](w, v) = t[kind](v, w);
        }
        t[kActorPartner](w, v) = jackknifeT(components.actorPartner(w, v), J[kActorPartner](w, v),
                                            m, scaleOf(components.actorPartner(w, v)));
      }
    }
  }
  scaleMeans(data, factors, false);
  return J;
}

}  // namespace kolvan
