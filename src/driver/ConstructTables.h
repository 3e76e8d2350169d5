#pragma once
// The construct tables: how many indicators each construct has, and for every
// pair of constructs how many indicator pairs enter its stable covariance and
// how many have correlated errors.
#include "model/SetupTables.h"

namespace kolvan {

// True when c names one of the constructs 1..constructCount.
inline bool isConstruct(int c, int constructCount) { return c >= 1 && c <= constructCount; }

// Fills indicatorCount, indicatorPairs, errorPairs and hasCorrelatedErrors from
// constructOf and indicatorNumber. Variables designated to no construct take no
// part. Needs constructCount <= dyadicCount <= 20.
void buildConstructTables(int dyadicCount, int constructCount, SetupTables& tables);

}  // namespace kolvan
