#pragma once
// The t tests of the pooled self and personality correlations, after the
// last group, and the significance marks of the self correlations.
#include <array>

#include "analysis/PooledAccumulators.h"
#include "numeric/Arrays.h"
#include "report/SignificanceMarks.h"
#include "setup/RunOptions.h"

namespace kolvan {

struct PooledCorrelationTests {
  // The t matrices of the table kinds 6 to 12, element t[kind - 6]:
  // 6 personality x personality, 7 personality x actor, 8 personality x
  // partner, 9 self x self (lower triangle until completed), 10 self x actor,
  // 11 self x partner, 12 personality x self.
  std::array<Matrix20, 7> t{};
  Vector20 personalityVariance{};  // the diagonal of the pooled personalityCov
  int df = 0;                      // N - G - 1, truncated toward zero

  Matrix20& of(int kind) { return t[static_cast<std::size_t>(kind - 6)]; }
  const Matrix20& of(int kind) const { return t[static_cast<std::size_t>(kind - 6)]; }
};

// Divides the squared-effect sums by N - G (they become the pooled effect
// variances) and computes the t matrices with N - G - 1 degrees of freedom;
// personalityCov is completed symmetrically. When personalitySignal and
// selfMeasures are both 0 nothing is changed and the record stays zero.
PooledCorrelationTests testPooledCorrelations(const RunOptions& options,
                                              PooledAccumulators& pooled);

// Mirrors the lower triangle of the first count rows into the upper one:
// element (k, j) receives (j, k) for j > k.
void mirrorLowerTriangle(Matrix20& matrix, int count);

// Before the pooled self-by-self table: the kind-9 t matrix and selfCov made symmetric.
void completePooledSelfTables(const RunOptions& options, PooledCorrelationTests& tests,
                              PooledAccumulators& pooled);

// Marks 40 + i of both sides: the two-tailed test of the pooled self-actor
// (actor side) and self-partner (partner side) correlation of variable i.
// Does nothing when selfMeasures is 0.
void markSelfCorrelations(const RunOptions& options, const PooledCorrelationTests& tests,
                          SignificanceMarks& marks);

}  // namespace kolvan
