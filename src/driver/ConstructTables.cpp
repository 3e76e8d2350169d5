#include "driver/ConstructTables.h"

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

}  // namespace kolvan
