#pragma once
// The group-size rules: how many persons a group needs for the model asked for.
// With reciprocity a group needs 4 persons, 5 with the jackknife; without
// reciprocity 3, or 4 with the jackknife; never more than the route allows
// (model/Limits.h). The one home of these rules: the cards state them in the
// listing's words, a table run in its own.
#include "model/Limits.h"

namespace kolvan {

// The first rule a size breaks, in the order the rules are checked.
enum class GroupSizeFault {
  None,
  TooLarge,                 // above the route's most persons
  TooSmall,                 // below 3
  ThreeNeedsNoReciprocity,  // 3 persons with reciprocity
  TooSmallToJackknife,      // n + noReciprocity = 4 with the jackknife
};

// The reciprocity and jackknife fields are taken as the card's digits (0 or 1
// once the card has been checked): no reciprocity below 1 allows three
// persons, and the jackknife refuses a size that makes n + noReciprocity = 4.
GroupSizeFault groupSizeFault(int n, int noReciprocity, int jackknife, int mostPersons);

// Throws FatalError with the listing's message of the first rule the size n breaks.
void checkGroupSize(int n, int noReciprocity, int jackknife,
                    int mostPersons = kCardLimits.mostPersons);

// After the last group of a problem that drops persons: throws FatalError when
// the persons dropped differ from the total stated on the problem card.
void checkDroppedTotal(int dropped, int statedTotal);

}  // namespace kolvan
