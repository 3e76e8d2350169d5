#pragma once
// The group-size rules: how many persons a group needs for the model asked for.
// With reciprocity a group needs 4 persons, 5 with the jackknife; without
// reciprocity 3, or 4 with the jackknife; never more than the route allows
// (45 persons for cards).
#include "model/Limits.h"

namespace kolvan {

// Throws FatalError with the message of the first rule the size n breaks. The
// reciprocity and jackknife fields are taken as the card's digits (0 or 1 once
// the card has been checked): no reciprocity below 1 allows three persons, and
// the jackknife refuses a size that makes n + noReciprocity = 4.
void checkGroupSize(int n, int noReciprocity, int jackknife,
                    int mostPersons = kCardLimits.mostPersons);

// After the last group of a problem that drops persons: throws FatalError when
// the persons dropped differ from the total stated on the problem card.
void checkDroppedTotal(int dropped, int statedTotal);

}  // namespace kolvan
