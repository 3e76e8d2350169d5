#include "estimation/MomentSums.h"

// The wide kernel needs AVX-512, chosen at run time on x86-64; elsewhere the
// portable kernel serves alone.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KOLVAN_HAVE_WIDE 1
#include <immintrin.h>
// GCC 12 reads the deliberately undefined pass-through operand of the AVX-512
// intrinsics (_mm512_undefined_pd) as "maybe uninitialized".
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#else
#define KOLVAN_HAVE_WIDE 0
#endif

#include <algorithm>
#include <cstring>

namespace kolvan {

MomentLayout::MomentLayout(int persons_, int variables_) {
  reshape(persons_, variables_);
  for (AlignedDoubles* values : {&actor, &partner, &same, &crossed})
    std::fill(values->begin(), values->end(), 0.0);
}

void MomentLayout::reshape(int persons_, int variables_) {
  persons = persons_;
  variables = variables_;
  stride = (variables_ + kLanes - 1) / kLanes * kLanes;
  const std::size_t rows = std::size_t(persons_) * std::size_t(stride);
  const std::size_t cells = persons_ > 0 ? rows * std::size_t(persons_ - 1) : 0;
  actor.resize(rows);
  partner.resize(rows);
  same.resize(cells);
  crossed.resize(cells);
}

namespace {

// ---------------------------------------------------------------------------
// Portable kernel: two pairs a vector, the division instruction per lane.

using Doubles2 = double __attribute__((vector_size(2 * sizeof(double))));
using Floats2 = float __attribute__((vector_size(2 * sizeof(float))));

Doubles2 load2(const double* p) {
  Doubles2 d;
  std::memcpy(&d, p, sizeof d);
  return d;
}

// sum += term with the sum held in single precision: float(double(sum) + term) per lane.
Floats2 add2(Floats2 sum, Doubles2 term) {
  return __builtin_convertvector(__builtin_convertvector(sum, Doubles2) + term, Floats2);
}

// The pairs (v, w0) and (v, w0 + 1), the two lanes of one vector.
struct PairBlock {
  int v;
  int w0;
};

void portableBlock(const MomentLayout& layout, PairBlock block, double d1, double d2,
                   MomentMatrices& moments) {
  const int v = block.v;
  const int w0 = block.w0;
  const int m = layout.persons;
  const std::size_t stride = std::size_t(layout.stride);
  Floats2 s[6] = {};
  for (int o = 0; o < m; ++o) {
    const double* a = &layout.actor[o * stride];
    const double* p = &layout.partner[o * stride];
    const Doubles2 av = Doubles2{} + a[v];
    const Doubles2 pv = Doubles2{} + p[v];
    const Doubles2 aw = load2(a + w0);
    const Doubles2 pw = load2(p + w0);
    s[0] = add2(s[0], av * aw / d1);
    s[1] = add2(s[1], av * pw / d1);
    s[2] = add2(s[2], pv * aw / d1);
    s[3] = add2(s[3], pv * pw / d1);
    const std::size_t first = std::size_t(o) * (m - 1);
    for (std::size_t cell = first; cell < first + std::size_t(m - 1); ++cell) {
      const double* x = &layout.same[cell * stride];
      const double* y = &layout.crossed[cell * stride];
      const Doubles2 xv = Doubles2{} + x[v];
      s[4] = add2(s[4], xv * load2(x + w0) / d2);
      s[5] = add2(s[5], xv * load2(y + w0) / d2);
    }
  }
  for (int lane = 0; lane < 2 && w0 + lane <= v; ++lane)
    for (int k = 0; k < 6; ++k) moments[k](v + 1, w0 + lane + 1) = s[k][lane];
}

#if KOLVAN_HAVE_WIDE
// ---------------------------------------------------------------------------
// Wide kernel: eight pairs a vector, two blocks in flight. A quotient x / d is
// formed from the correctly rounded reciprocal y = 1/d: q0 = x y, corrected
// once by the remainder, q1 = q0 - (q0 d - x) y. The remainder r = q1 d - x is
// exact when it is small (q1 d is a multiple of ulp(q1), and so is x, which is
// at least twice q1), and q1 is the correctly rounded x / d exactly when
// |r| < d/2 times the smaller gap between q1 and its neighbours; then the
// lane keeps q1. A vector with any other lane (an infinity, a NaN, a rare
// quotient the correction missed) is divided instead. Zeros keep their sign:
// x = -0 gives q0 = q1 = -0.

#define KOLVAN_WIDE __attribute__((target("avx512f"), always_inline)) inline

struct WideDivisor {
  __m512d d;
  __m512d y;
  __m512d halfUlpScale;  // d 2^-53: times the power of two of |q1| gives d ulp(q1) / 2
  __m512d belowOne;      // 1 - 2^-53
};

KOLVAN_WIDE WideDivisor wideDivisor(double d) {
  return {_mm512_set1_pd(d), _mm512_set1_pd(1.0 / d), _mm512_set1_pd(d * 0x1p-53),
          _mm512_set1_pd(1.0 - 0x1p-53)};
}

KOLVAN_WIDE __m512d wideQuotient(__m512d x, const WideDivisor& D, __mmask8& exact) {
  const __m512d q0 = _mm512_mul_pd(x, D.y);
  const __m512d r0 = _mm512_fmsub_pd(q0, D.d, x);
  const __m512d q1 = _mm512_fnmadd_pd(r0, D.y, q0);
  const __m512d r1 = _mm512_fmsub_pd(q1, D.d, x);
  // The power of two of the double just below |q1| (q1 (1 - 2^-53) rounds to q1
  // or its predecessor): that of q1, or half of it when q1 is itself a power of
  // two, the gap below it being then half an ulp. Zero gives a limit of 0.
  const __m512d below = _mm512_getexp_pd(_mm512_mul_pd(q1, D.belowOne));
  const __m512d limit = _mm512_scalef_pd(D.halfUlpScale, below);
  // |r| = limit would put x / d exactly halfway between two doubles, which a
  // quotient of a double by a whole number never is; r = 0 is exact.
  exact &= _mm512_cmp_pd_mask(_mm512_abs_pd(r1), limit, _CMP_LE_OQ);
  return q1;
}

// sum += term, the sum held in single precision.
KOLVAN_WIDE __m256 wideAdd(__m256 sum, __m512d term) {
  return _mm512_cvtpd_ps(_mm512_add_pd(_mm512_cvtps_pd(sum), term));
}

// Eight pairs: lanes 0-3 are (vLo, wLo..wLo+3), lanes 4-7 (vHi, wHi..wHi+3). A
// full block is one row, wHi = wLo + 4; a packed block holds the short ends of
// two rows.
struct WideBlock {
  int vLo = 0;
  int wLo = 0;
  int vHi = 0;
  int wHi = 0;
  __m256 s[6];
};

// The value of variable v of every lane's pair, from one row of the layout.
template <bool kPacked>
KOLVAN_WIDE __m512d first(const double* row, const WideBlock& k) {
  if constexpr (kPacked)
    return _mm512_insertf64x4(_mm512_set1_pd(row[k.vLo]), _mm256_set1_pd(row[k.vHi]), 1);
  return _mm512_set1_pd(row[k.vLo]);
}

// The values of variables w of the lanes' pairs.
template <bool kPacked>
KOLVAN_WIDE __m512d second(const double* row, const WideBlock& k) {
  if constexpr (kPacked)
    return _mm512_insertf64x4(_mm512_castpd256_pd512(_mm256_loadu_pd(row + k.wLo)),
                              _mm256_loadu_pd(row + k.wHi), 1);
  return _mm512_loadu_pd(row + k.wLo);
}

// Terms x_l = a * b_l / D of every lane, divided outright when a lane is not proven.
KOLVAN_WIDE __m512d wideTerm(__m512d a, __m512d b, const WideDivisor& D) {
  const __m512d x = _mm512_mul_pd(a, b);
  __mmask8 exact = 0xFF;
  const __m512d q = wideQuotient(x, D, exact);
  return exact == 0xFF ? q : _mm512_div_pd(x, D.d);
}

template <int B, bool kPacked>
KOLVAN_WIDE void wideBlocks(const MomentLayout& layout, WideBlock* blocks, const WideDivisor& D1,
                            const WideDivisor& D2) {
  const int m = layout.persons;
  const std::size_t stride = std::size_t(layout.stride);
  for (int b = 0; b < B; ++b)
    for (__m256& s : blocks[b].s) s = _mm256_setzero_ps();
  for (int o = 0; o < m; ++o) {
    const double* a = &layout.actor[o * stride];
    const double* p = &layout.partner[o * stride];
    for (int b = 0; b < B; ++b) {
      WideBlock& k = blocks[b];
      const __m512d av = first<kPacked>(a, k);
      const __m512d pv = first<kPacked>(p, k);
      const __m512d aw = second<kPacked>(a, k);
      const __m512d pw = second<kPacked>(p, k);
      k.s[0] = wideAdd(k.s[0], wideTerm(av, aw, D1));
      k.s[1] = wideAdd(k.s[1], wideTerm(av, pw, D1));
      k.s[2] = wideAdd(k.s[2], wideTerm(pv, aw, D1));
      k.s[3] = wideAdd(k.s[3], wideTerm(pv, pw, D1));
    }
    const std::size_t firstCell = std::size_t(o) * (m - 1);
    for (std::size_t cell = firstCell; cell < firstCell + std::size_t(m - 1); ++cell) {
      const double* x = &layout.same[cell * stride];
      const double* y = &layout.crossed[cell * stride];
      __m512d same[B];
      __m512d crossed[B];
      __mmask8 exact = 0xFF;
      for (int b = 0; b < B; ++b) {
        const __m512d xv = first<kPacked>(x, blocks[b]);
        same[b] = _mm512_mul_pd(xv, second<kPacked>(x, blocks[b]));
        crossed[b] = _mm512_mul_pd(xv, second<kPacked>(y, blocks[b]));
      }
      __m512d q5[B];
      __m512d q6[B];
      for (int b = 0; b < B; ++b) {
        q5[b] = wideQuotient(same[b], D2, exact);
        q6[b] = wideQuotient(crossed[b], D2, exact);
      }
      if (exact != 0xFF) [[unlikely]] {
        for (int b = 0; b < B; ++b) {
          q5[b] = _mm512_div_pd(same[b], D2.d);
          q6[b] = _mm512_div_pd(crossed[b], D2.d);
        }
      }
      for (int b = 0; b < B; ++b) {
        blocks[b].s[4] = wideAdd(blocks[b].s[4], q5[b]);
        blocks[b].s[5] = wideAdd(blocks[b].s[5], q6[b]);
      }
    }
  }
}

__attribute__((target("avx512f"))) void storeWide(const WideBlock& k, MomentMatrices& moments) {
  alignas(32) float lanes[8];
  for (int j = 0; j < 6; ++j) {
    _mm256_store_ps(lanes, k.s[j]);
    for (int lane = 0; lane < 4 && k.wLo + lane <= k.vLo; ++lane)
      moments[j](k.vLo + 1, k.wLo + lane + 1) = lanes[lane];
    for (int lane = 0; lane < 4 && k.wHi + lane <= k.vHi; ++lane)
      moments[j](k.vHi + 1, k.wHi + lane + 1) = lanes[4 + lane];
  }
}

// Runs the blocks two at a time.
template <bool kPacked>
__attribute__((target("avx512f"))) void runBlocks(const MomentLayout& layout,
                                                  std::span<WideBlock> blocks,
                                                  const WideDivisor& D1, const WideDivisor& D2,
                                                  MomentMatrices& moments) {
  std::size_t b = 0;
  for (; b + 2 <= blocks.size(); b += 2) wideBlocks<2, kPacked>(layout, &blocks[b], D1, D2);
  if (b < blocks.size()) wideBlocks<1, kPacked>(layout, &blocks[b], D1, D2);
  for (const WideBlock& k : blocks) storeWide(k, moments);
}

// Every row v is cut into blocks of eight pairs; an end of four pairs or fewer
// shares a packed block with the end of another row.
__attribute__((target("avx512f"))) void wideMomentSums(const MomentLayout& layout, double d1,
                                                       double d2, MomentMatrices& moments) {
  const WideDivisor D1 = wideDivisor(d1);
  const WideDivisor D2 = wideDivisor(d2);
  std::array<WideBlock, kMaxVariables * kMaxVariables / 8 + kMaxVariables> full;
  std::array<WideBlock, kMaxVariables> packed;
  std::size_t fullCount = 0;
  std::size_t packedCount = 0;
  bool halfOpen = false;  // the last packed block has its upper half free
  for (int v = 0; v < layout.variables; ++v) {
    for (int w0 = 0; w0 <= v; w0 += 8) {
      if (v - w0 >= 4) {
        WideBlock& k = full[fullCount++];
        k.vLo = k.vHi = v;
        k.wLo = w0;
        k.wHi = w0 + 4;
      } else if (halfOpen) {
        WideBlock& k = packed[packedCount - 1];
        k.vHi = v;
        k.wHi = w0;
        halfOpen = false;
      } else {
        WideBlock& k = packed[packedCount++];
        k.vLo = k.vHi = v;  // the upper half repeats the lower one until it is taken
        k.wLo = k.wHi = w0;
        halfOpen = true;
      }
    }
  }
  runBlocks<false>(layout, std::span(full.data(), fullCount), D1, D2, moments);
  runBlocks<true>(layout, std::span(packed.data(), packedCount), D1, D2, moments);
}

__attribute__((target("avx512f"))) void wideQuotients(std::span<const double> x, double divisor,
                                                      std::span<double> q) {
  const WideDivisor D = wideDivisor(divisor);
  for (std::size_t i = 0; i < x.size(); ++i) {
    const __m512d xi = _mm512_set1_pd(x[i]);
    __mmask8 exact = 0xFF;
    const __m512d qi = wideQuotient(xi, D, exact);
    q[i] = _mm512_cvtsd_f64(exact == 0xFF ? qi : _mm512_div_pd(xi, D.d));
  }
}

bool wide() { return __builtin_cpu_supports("avx512f"); }
#else
bool wide() { return false; }
void wideMomentSums(const MomentLayout&, double, double, MomentMatrices&) {}
void wideQuotients(std::span<const double>, double, std::span<double>) {}
#endif

}  // namespace

void momentSumsPortable(const MomentLayout& layout, double personDivisor, double cellDivisor,
                        MomentMatrices& moments) {
  for (int v = 0; v < layout.variables; ++v)
    for (int w0 = 0; w0 <= v; w0 += 2)
      portableBlock(layout, {v, w0}, personDivisor, cellDivisor, moments);
}

void momentSums(const MomentLayout& layout, double personDivisor, double cellDivisor,
                MomentMatrices& moments) {
  if (wide())
    wideMomentSums(layout, personDivisor, cellDivisor, moments);
  else
    momentSumsPortable(layout, personDivisor, cellDivisor, moments);
}

void quotients(std::span<const double> x, double divisor, std::span<double> q) {
  if (wide()) return wideQuotients(x, divisor, q);
  for (std::size_t i = 0; i < x.size(); ++i) q[i] = x[i] / divisor;
}

}  // namespace kolvan
