#pragma once
// Person-level and dyad-level values of one group in card-like lines that
// carry the group and person numbers, so they can be taken out by position.
#include "layout/Printer.h"
#include "numeric/Arrays.h"

namespace kolvan {

// For each person an actor-side and a partner-side value per variable, the
// variables in bands of five numbered as cards 1, 2, ...
void OUTS(Printer& out, int variableCount, int personCount, int groupNumber,
          const PersonMatrix& actorSide, const PersonMatrix& partnerSide, const Labels& names);

// For each variable the full actor-by-partner square, the diagonal included.
void OUTER(Printer& out, int variableCount, int personCount, int groupNumber,
           const ScoreCube& dyads, const Labels& names);

}  // namespace kolvan
