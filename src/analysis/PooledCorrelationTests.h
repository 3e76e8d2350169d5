#pragma once
// The t tests of the pooled self and personality correlations, after the last group.
#include <array>

#include "analysis/Pooling.h"
#include "model/PooledSums.h"
#include "model/ProblemOptions.h"
#include "numeric/FixedArrays.h"

namespace kolvan {

using CorrelationTestMatrix = FixedMatrix<CorrelationTestValue, kMaxVariables, kMaxVariables>;

struct PooledCorrelationTests {
  // The tests of the table kinds 6 to 12, element t[kind - 6]: 6 personality x personality,
  // 7 personality x actor, 8 personality x partner, 9 self x self, 10 self x actor,
  // 11 self x partner, 12 personality x self.
  std::array<CorrelationTestMatrix, 7> t{};
  VariableVector personalityVariance{};  // the diagonal of the pooled personalityCov
  VariableVector actorEffectVariance{};  // the pooled squared-effect sums over N - G
  VariableVector partnerEffectVariance{};
  int df = 0;  // N - G - 1, truncated toward zero

  CorrelationTestMatrix& of(int kind) { return t[static_cast<std::size_t>(kind - 6)]; }
  const CorrelationTestMatrix& of(int kind) const { return t[static_cast<std::size_t>(kind - 6)]; }
};

// The pooled effect variances (the squared-effect sums divided by N - G) and the tests with
// N - G - 1 degrees of freedom, from the pooled sums with their symmetric matrices complete.
// When personalitySignal and selfMeasures are both 0 the record stays zero.
PooledCorrelationTests testPooledCorrelations(const ProblemOptions& options, bool selfMeasures,
                                              const PooledSums& pooled);

}  // namespace kolvan
