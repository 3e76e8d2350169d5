#pragma once
// The Lashley-Bond tests of a problem's components: every group's, from its own estimates and
// size, and the pooled ones, with weights n - 1.
#include <vector>

#include "estimation/LashleyBondErrors.h"
#include "model/PooledSums.h"
#include "model/ProblemOptions.h"
#include "model/Results.h"

namespace kolvan {

// Every group's tests (in group order, numbered by groupNumbers) and then the pooled tests:
// per variable its five components, then per pair of variables (v < w) their six covariances.
std::vector<ComponentTestRecord> lashleyBondTests(const std::vector<PooledGroup>& groups,
                                                  const std::vector<int>& groupNumbers,
                                                  const std::vector<std::string>& names,
                                                  const ProblemOptions& options);

// One pooled test, with the pooled estimate and squared standard error that it rests on; those
// are there also where the test is not made (a variance at or below 0).
struct PooledLashleyBondTest {
  ComponentTest test;
  PooledComponentError error;
};

// The pooled tests alone, in the order of the pooled records of lashleyBondTests.
std::vector<PooledLashleyBondTest> pooledLashleyBondTests(const std::vector<PooledGroup>& groups,
                                                          int variables);

}  // namespace kolvan
