#pragma once
// The Lashley-Bond tests of a problem's components: every group's, from its own estimates and
// size, and the pooled ones, with weights n - 1. A construct measured by exactly two indicators
// has stable components that are covariances of the pair (its stable actor variance is the
// actor-actor covariance of the indicators, its stable partner variance the partner-partner one,
// its stable relationship variance and covariance the intrapersonal and interpersonal
// relationship covariances): they are tested with the pair's standard errors. Its stable
// actor-partner covariance is the mean of two covariances, and a construct of three or more
// indicators has means of several: the formulas give no standard error for those.
#include <vector>

#include "estimation/LashleyBondErrors.h"
#include "model/PooledSums.h"
#include "model/ProblemOptions.h"
#include "model/Results.h"

namespace kolvan {

// A construct with exactly two indicators, the dyadic variables first < second (from 1).
struct TwoIndicatorConstruct {
  std::string name;
  int first = 0;
  int second = 0;
};

// The constructs with exactly two indicators, in construct order, from the construct of each
// dyadic variable (constructOf[v - 1], from 1) and the constructs' names.
std::vector<TwoIndicatorConstruct> twoIndicatorConstructs(const std::vector<int>& constructOf,
                                                          const std::vector<std::string>& names);

// Every group's tests (in group order, numbered by groupNumbers) and then the pooled tests:
// per variable its five components, then per pair of variables (v < w) their six covariances,
// then per construct of two indicators its four stable components.
std::vector<ComponentTestRecord> lashleyBondTests(
    const std::vector<PooledGroup>& groups, const std::vector<int>& groupNumbers,
    const std::vector<std::string>& names, const ProblemOptions& options,
    const std::vector<TwoIndicatorConstruct>& constructs = {});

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
