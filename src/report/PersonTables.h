#pragma once
// Person-level and dyad-level values of one group in card-like lines that
// carry the group and person numbers, so they can be taken out by position.
#include "layout/Printer.h"
#include "model/RoundRobinData.h"
#include "numeric/FixedArrays.h"

namespace kolvan {

// For each person an actor-side and a partner-side value per variable: the
// marginal means or the effect estimates of one group.
struct PersonPairs {
  int groupNumber = 0;
  int persons = 0;
  int variables = 0;
  const PersonMatrix& actorSide;
  const PersonMatrix& partnerSide;
};

// The variables in bands of five, numbered as cards 1, 2, ...
void printPersonPairs(Printer& out, const PersonPairs& pairs, const Labels& names);

// For each variable the full actor-by-partner square of the group's score
// array, the diagonal included.
void printDyadSquares(Printer& out, int groupNumber, const RoundRobinData& data,
                      const Labels& names);

}  // namespace kolvan
