#pragma once
// The t tests of the pooled self and personality correlations, after the
// last group, and the significance marks of the self correlations.
#include <array>

#include "model/PooledSums.h"
#include "model/ProblemOptions.h"
#include "model/SignificanceMarks.h"
#include "numeric/FixedArrays.h"

namespace kolvan {

struct PooledCorrelationTests {
  // The t matrices of the table kinds 6 to 12, element t[kind - 6]:
  // 6 personality x personality, 7 personality x actor, 8 personality x
  // partner, 9 self x self (lower triangle until completed), 10 self x actor,
  // 11 self x partner, 12 personality x self.
  std::array<VariableMatrix, 7> t{};
  VariableVector personalityVariance{};  // the diagonal of the pooled personalityCov
  int df = 0;                            // N - G - 1, truncated toward zero

  VariableMatrix& of(int kind) { return t[static_cast<std::size_t>(kind - 6)]; }
  const VariableMatrix& of(int kind) const { return t[static_cast<std::size_t>(kind - 6)]; }
};

// Divides the squared-effect sums by N - G (they become the pooled effect
// variances) and computes the t matrices with N - G - 1 degrees of freedom;
// personalityCov is completed symmetrically. When personalitySignal and
// selfMeasures are both 0 nothing is changed and the record stays zero.
PooledCorrelationTests testPooledCorrelations(const ProblemOptions& options, bool selfMeasures,
                                              PooledSums& pooled);

// Before the pooled self-by-self table: the kind-9 t matrix and selfCov made symmetric.
void completePooledSelfTables(int count, PooledCorrelationTests& tests, PooledSums& pooled);

// Marks 40 + i of both sides: the two-tailed test of the pooled self-actor
// (actor side) and self-partner (partner side) correlation of variable i.
void markSelfCorrelations(int count, const PooledCorrelationTests& tests, SignificanceMarks& marks);

}  // namespace kolvan
