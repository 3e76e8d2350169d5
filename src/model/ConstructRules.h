#pragma once
// The construct design: which dyadic variables indicate which construct, and
// the rules the design must keep, in one home for every route (the construct
// cards and a table's --constructs state the faults in their own words).
// From the designation and the indicator numbers come the construct tables:
// how many indicators each construct has, and for every pair of constructs how
// many indicator pairs enter its stable covariance and how many have
// correlated errors (indicators of different constructs with the same number).
#include <vector>

#include "model/SetupTables.h"

namespace kolvan {

// True when c names one of the constructs 1..constructCount.
inline bool isConstruct(int c, int constructCount) { return c >= 1 && c <= constructCount; }

// Fills indicatorCount, indicatorPairs, errorPairs and hasCorrelatedErrors from
// constructOf and indicatorNumber. Variables designated to no construct take no
// part. Needs constructCount <= dyadicCount <= 20.
void buildConstructTables(int dyadicCount, int constructCount, SetupTables& tables);

// A rule of the design that the tables break (variables and constructs from 1).
struct ConstructFault {
  enum class Kind {
    NoSuchConstruct,            // variable: designated to no construct 1..constructCount
    NoIndicators,               // construct: no variable indicates it
    IndicatorNumberOutOfRange,  // variable: its number is not 1..dyadicCount
    SharedIndicatorNumber,      // variable and a later otherVariable of one construct share it
    UnequalIndicatorCounts,     // construct and otherConstruct have correlated errors
    UnmatchedIndicators,        // some indicator of construct shares no number with one of other
  };
  Kind kind = Kind::NoSuchConstruct;
  int variable = 0;
  int otherVariable = 0;
  int construct = 0;
  int otherConstruct = 0;
};

// Every fault of the design in the tables built by buildConstructTables: the
// variables designated to no construct; construct by construct, one without
// indicators, then variable by variable an indicator number out of range and
// the later indicators sharing its number; then pair by pair of constructs with
// correlated errors, unequal indicator counts and indicators left unmatched.
std::vector<ConstructFault> constructFaults(int dyadicCount, int constructCount,
                                            const SetupTables& tables);

}  // namespace kolvan
