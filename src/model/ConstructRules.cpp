#include "model/ConstructRules.h"

#include <cassert>

namespace kolvan {

namespace {
void countIndicators(int dyadicCount, int constructCount, SetupTables& t) {
  t.indicatorCount.fill(0);
  for (int i = 1; i <= dyadicCount; ++i)
    if (isConstruct(t.constructOf(i), constructCount)) t.indicatorCount(t.constructOf(i)) += 1;
}

// Every indicator pair counts, except an indicator with itself; a construct with
// one indicator counts as one pair with itself and has no error pairs.
void baseTables(int constructCount, SetupTables& t) {
  for (int a = 1; a <= constructCount; ++a) {
    const int na = t.indicatorCount(a);
    for (int b = 1; b <= constructCount; ++b) {
      if (a != b) {
        t.indicatorPairs(a, b) = na * t.indicatorCount(b);
        t.errorPairs(a, b) = 0;
      } else {
        t.indicatorPairs(a, a) = na == 1 ? 1 : na * (na - 1);
        t.errorPairs(a, a) = na == 1 ? 0 : na;
      }
    }
  }
}

// Indicators of different constructs with the same indicator number have
// correlated errors: their pair moves from the stable to the error count.
void moveCorrelatedPairs(int dyadicCount, int constructCount, SetupTables& t) {
  for (int i = 1; i <= dyadicCount; ++i) {
    const int a = t.constructOf(i);
    if (!isConstruct(a, constructCount) || t.indicatorCount(a) == 1) continue;
    for (int j = 1; j <= dyadicCount; ++j) {
      const int b = t.constructOf(j);
      if (!isConstruct(b, constructCount) || t.indicatorCount(b) == 1) continue;
      if (a != b && t.indicatorNumber(i) == t.indicatorNumber(j)) {
        t.indicatorPairs(a, b) -= 1;
        t.errorPairs(a, b) += 1;
      }
    }
  }
}
}  // namespace

void buildConstructTables(int dyadicCount, int constructCount, SetupTables& t) {
  assert(dyadicCount <= kMaxVariables && constructCount <= dyadicCount);
  countIndicators(dyadicCount, constructCount, t);
  baseTables(constructCount, t);
  moveCorrelatedPairs(dyadicCount, constructCount, t);
  t.hasCorrelatedErrors = 0.0f;
  for (int a = 1; a <= constructCount; ++a)
    for (int b = 1; b <= constructCount; ++b)
      if (a != b && t.errorPairs(a, b) != 0) t.hasCorrelatedErrors = 1.0f;
}

std::vector<ConstructFault> constructFaults(int dyadicCount, int constructCount,
                                            const SetupTables& t) {
  using Kind = ConstructFault::Kind;
  std::vector<ConstructFault> faults;
  for (int i = 1; i <= dyadicCount; ++i)
    if (!isConstruct(t.constructOf(i), constructCount))
      faults.push_back({Kind::NoSuchConstruct, i, 0, 0, 0});
  for (int c = 1; c <= constructCount; ++c) {
    if (t.indicatorCount(c) == 0) faults.push_back({Kind::NoIndicators, 0, 0, c, 0});
    for (int j = 1; j <= dyadicCount; ++j) {
      if (t.constructOf(j) != c) continue;
      const int number = t.indicatorNumber(j);
      if (number < 1 || number > dyadicCount)
        faults.push_back({Kind::IndicatorNumberOutOfRange, j, 0, c, 0});
      for (int k = j + 1; k <= dyadicCount; ++k)
        if (t.constructOf(k) == c && t.indicatorNumber(k) == number)
          faults.push_back({Kind::SharedIndicatorNumber, j, k, c, 0});
    }
  }
  // Correlated errors must pair every indicator of one construct with exactly
  // one indicator of the other.
  for (int a = 1; a <= constructCount; ++a)
    for (int b = a + 1; b <= constructCount; ++b) {
      if (t.errorPairs(a, b) == 0) continue;
      if (t.indicatorCount(a) != t.indicatorCount(b))
        faults.push_back({Kind::UnequalIndicatorCounts, 0, 0, a, b});
      if (t.indicatorCount(a) != t.errorPairs(a, b))
        faults.push_back({Kind::UnmatchedIndicators, 0, 0, a, b});
    }
  return faults;
}

}  // namespace kolvan
