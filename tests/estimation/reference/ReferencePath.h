/*
 * Copies a group from the program's one-based records into zero-based plain arrays, runs the plain
 * estimation on the copy and lays the results out as the program does. The functions components
 * and jackknife are the two entry points, and the second needs the estimates of the first in its
 * GroupComponents. Six values of a pair travel in the fixed order actor-actor, actor-partner,
 * partner-actor, partner-partner, relationship, reciprocity.
 */
#pragma once
// The straightforward estimation of reference/, with the program's records on
// both sides: what the fast estimation is compared with, bit for bit.
#include "StraightforwardEstimation.h"
#include "estimation/Jackknife.h"
#include "model/GroupComponents.h"
#include "model/GroupSizeFactors.h"
#include "model/RoundRobinData.h"

namespace kolvan::reference {

inline PlainGroup plainGroup(const RoundRobinData& data) {
  PlainGroup g;
  g.n = data.persons;
  g.V = data.variables;
  // The array has room for the diagonal cells too, and they are copied along, although the
  // estimation skips them.
  g.scores.resize(std::size_t(g.n * g.n * g.V));
  g.actorMeans.resize(std::size_t(g.n * g.V));
  g.partnerMeans.resize(std::size_t(g.n * g.V));
  g.groupMeans.resize(std::size_t(g.V));
  for (int v = 0; v < g.V; ++v) {
    g.groupMeans[std::size_t(v)] = data.groupMeans(v + 1);
    for (int i = 0; i < g.n; ++i) {
      g.actorMean(i, v) = data.actorMeans(i + 1, v + 1);
      g.partnerMean(i, v) = data.partnerMeans(i + 1, v + 1);
      for (int j = 0; j < g.n; ++j) g.score(i, j, v) = data.scores(i + 1, j + 1, v + 1);
    }
  }
  return g;
}

// The means after the jackknife's round trip, back into the group's record.
inline void copyMeans(PlainGroup& g, RoundRobinData& data) {
  // The scores need no copying back, since the jackknife changes the means alone.
  for (int v = 0; v < g.V; ++v) {
    data.groupMeans(v + 1) = g.groupMeans[std::size_t(v)];
    for (int i = 0; i < g.n; ++i) {
      data.actorMeans(i + 1, v + 1) = g.actorMean(i, v);
      data.partnerMeans(i + 1, v + 1) = g.partnerMean(i, v);
    }
  }
}

inline SixBySix plainMatrix(const CoefficientMatrix& matrix) {
  SixBySix m{};
  for (int k = 0; k < 6; ++k)
    for (int j = 0; j < 6; ++j) m[std::size_t(k)][std::size_t(j)] = matrix(k + 1, j + 1);
  return m;
}

// The order must match the fields of SizeValues. For five persons the values are 4, 19, 3 and 12.
inline SizeValues sizeValues(const GroupSizeFactors& f) {
  return {f.sizeLess1, f.orderedPairsLess1, f.sizeLess2, f.sizeLess1TimesLess2};
}

// The table of a pair's six values laid into the five component matrices as
// the program lays its estimates: partner-actor written after actor-partner.
inline void layPairs(const PairTable& table, int V, std::array<VariableMatrix*, 5> into,
                     VariableVector* diagonalActorPartner) {
  // The array into is indexed by kind, so the caller must list its matrices in the order of the
  // kind constants.
  for (int v = 1; v <= V; ++v) {
    for (int w = 1; w <= v; ++w) {
      const Six& x = table[std::size_t(v - 1)][std::size_t(w - 1)];
      (*into[kActor])(v, w) = x[0];
      (*into[kPartner])(v, w) = x[3];
      (*into[kActorPartner])(v, w) = x[1];
      (*into[kActorPartner])(w, v) = x[2];
      (*into[kRelationship])(v, w) = x[4];
      (*into[kDyadicReciprocity])(v, w) = x[5];
      // On the diagonal (w, v) and (v, w) are one element, which now holds x[2]. The actor-partner
      // value x[1] would be lost without this separate vector.
      if (v == w && diagonalActorPartner != nullptr) (*diagonalActorPartner)(v) = x[1];
    }
  }
}

inline GroupComponents components(const RoundRobinData& data, const GroupSizeFactors& factors,
                                  bool noReciprocity) {
  PlainGroup g = plainGroup(data);
  const PairTable table =
      plainComponents(g, plainMatrix(factors.componentInverse), sizeValues(factors), noReciprocity);
  GroupComponents c;
  layPairs(
      table, data.variables,
      {&c.actorActor, &c.partnerPartner, &c.actorPartner, &c.relationship, &c.dyadicReciprocity},
      &c.diagonalActorPartner);
  return c;
}

// Needs the full-group estimates in c, and fills c.jackknifeT while returning the sums. The group
// is not const because its means come back with the rounding of the round trip.
inline JackknifeSums jackknife(RoundRobinData& data, const GroupSizeFactors& factors,
                               bool noReciprocity, GroupComponents& c) {
  const int V = data.variables;
  // The full-group estimates of every pair; for v = w the program keeps the
  // partner-actor estimate on the diagonal.
  PairTable estimates(std::size_t(V), std::vector<Six>(std::size_t(V), Six{}));
  // Entries with w > v stay zero, and plainJackknife does not read them.
  for (int v = 1; v <= V; ++v)
    for (int w = 1; w <= v; ++w)
      estimates[std::size_t(v - 1)][std::size_t(w - 1)] = {
          c.actorActor(v, w),     c.actorPartner(v, w), c.actorPartner(w, v),
          c.partnerPartner(v, w), c.relationship(v, w), c.dyadicReciprocity(v, w)};
  PlainGroup g = plainGroup(data);
  const PlainJackknife result = plainJackknife(g, estimates, plainMatrix(factors.jackknifeInverse),
                                               sizeValues(factors), noReciprocity);
  // Without this the means would keep their old bits and could not be compared with those the
  // program leaves behind.
  copyMeans(g, data);
  JackknifeSums sums{};
  auto& t = c.jackknifeT;
  for (int v = 1; v <= V; ++v) {
    for (int w = 1; w <= v; ++w) {
      const Six& J = result.sums[std::size_t(v - 1)][std::size_t(w - 1)];
      const Six& tv = result.t[std::size_t(v - 1)][std::size_t(w - 1)];
      sums[kActor](v, w) = J[0];
      sums[kPartner](v, w) = J[3];
      sums[kActorPartner](v, w) = J[1];
      sums[kRelationship](v, w) = J[4];
      sums[kDyadicReciprocity](v, w) = J[5];
      // The t values of the symmetric kinds fill both triangles, whereas their sums above stay in
      // the lower one and leave zeros over the diagonal.
      t[kActor](v, w) = t[kActor](w, v) = tv[0];
      t[kPartner](v, w) = t[kPartner](w, v) = tv[3];
      t[kRelationship](v, w) = t[kRelationship](w, v) = tv[4];
      t[kDyadicReciprocity](v, w) = t[kDyadicReciprocity](w, v) = tv[5];
      t[kActorPartner](v, w) = tv[1];
      // For v = w, plainJackknife never adds to J[2], so J[2] and tv[2] are 0 there. Writing them
      // would wipe out the diagonal values just stored from index 1.
      if (v != w) {
        sums[kActorPartner](w, v) = J[2];
        t[kActorPartner](w, v) = tv[2];
      }
    }
  }
  return sums;
}

}  // namespace kolvan::reference
