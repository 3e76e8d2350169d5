#pragma once
// The six moment sums of every pair of variables at once. The deviations from
// the means are formed once per cell and laid out with the variables
// contiguous, so that several pairs (v, w), w = w0, w0+1, ..., run side by side
// in the lanes of one vector; each lane keeps its own running sums, in the
// order of the single-pair loops and rounded to single precision after every
// addition, so every sum equals the one the single-pair loop gives.
#include <array>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include "numeric/FixedArrays.h"

namespace kolvan {

// Storage on 64-byte boundaries, so that a vector of eight doubles never straddles two lines.
template <typename T>
struct CacheLineAllocator {
  using value_type = T;
  CacheLineAllocator() = default;
  template <typename U>
  CacheLineAllocator(const CacheLineAllocator<U>&) {}
  T* allocate(std::size_t n) {
    return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(64)));
  }
  void deallocate(T* p, std::size_t) { ::operator delete(p, std::align_val_t(64)); }
  // New elements are left unset: whoever grows the storage writes every value it reads.
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  bool operator==(const CacheLineAllocator&) const = default;
};
using AlignedDoubles = std::vector<double, CacheLineAllocator<double>>;

// Deviations of one (possibly reduced) group, in double precision:
// person o, variable v:   actor(o, v)   = R(o, v) - M(v),  partner(o, v) = C(o, v) - M(v);
// cell (o, i), i != o:     same(o, i, v) = the score of the cell minus M(v),
//                          crossed(o, i, v) = the score of the mirrored cell minus M(v).
// Cells are numbered o (outer) then i (inner, o itself left out), as the sums
// visit them. Each row holds `stride` values, the variables and then zeros.
struct MomentLayout {
  static constexpr int kLanes = 8;  // the widest block; the stride is a multiple of it

  MomentLayout() = default;
  // Every value 0.
  MomentLayout(int persons, int variables);

  // Takes the shape of a group of `persons` persons and `variables` variables,
  // keeping the storage it has: the values are left as they are, and whoever
  // lays a group out writes every one of them, the zero padding included.
  void reshape(int persons, int variables);

  int persons = 0;    // m: persons of the (reduced) group
  int variables = 0;  // V
  int stride = 0;     // V rounded up to a multiple of kLanes
  AlignedDoubles actor;
  AlignedDoubles partner;
  AlignedDoubles same;
  AlignedDoubles crossed;

  double* actorRow(int o) { return &actor[std::size_t(o) * std::size_t(stride)]; }
  double* partnerRow(int o) { return &partner[std::size_t(o) * std::size_t(stride)]; }
  // cell number = o * (m - 1) + i, 0-based
  double* sameCell(int cell) { return &same[std::size_t(cell) * std::size_t(stride)]; }
  double* crossedCell(int cell) { return &crossed[std::size_t(cell) * std::size_t(stride)]; }
};

// S1..S6 of the pair (v, w), v >= w, at moments(m)(v, w), 1-based like the analysis.
using MomentMatrices = std::array<VariableMatrix, 6>;

// What the moment sums of one thread keep from group to group, so that a group
// neither allocates nor clears its working storage: the layouts of the whole
// group and of the group without one person, and the scores of the group in
// double precision (the jackknife's copy).
struct MomentWorkspace {
  MomentLayout whole;
  MomentLayout reduced;
  AlignedDoubles scores;
  AlignedDoubles mirrored;
};

// For every pair v = 1..V, w = 1..v:
//   S1 += a(o,v) a(o,w) / personDivisor    S2 += a(o,v) p(o,w) / personDivisor
//   S3 += p(o,v) a(o,w) / personDivisor    S4 += p(o,v) p(o,w) / personDivisor
// over o = 1..m, and after each o, over its cells i:
//   S5 += same(o,i,v) same(o,i,w) / cellDivisor
//   S6 += same(o,i,v) crossed(o,i,w) / cellDivisor
// Lanes past column v of a block are computed on the zero padding and dropped.
// Every term is the correctly rounded quotient of the correctly rounded product.
// Layout entries are differences of two floats, so a product is 0 or at least
// 2^-298 in magnitude; the divisors are whole numbers from 2 to 2^11.
void momentSums(const MomentLayout& layout, double personDivisor, double cellDivisor,
                MomentMatrices& moments);

// The same with the division instruction in every lane, on any processor.
void momentSumsPortable(const MomentLayout& layout, double personDivisor, double cellDivisor,
                        MomentMatrices& moments);

// q[i] = x[i] / divisor as momentSums forms its terms (for the tests).
void quotients(std::span<const double> x, double divisor, std::span<double> q);

}  // namespace kolvan
