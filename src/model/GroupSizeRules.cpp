/*
 * Decides which size rule a group breaks first and turns that answer into a fatal message. The
 * decision returns a plain value, so a caller can word the fault itself; checkGroupSize only maps
 * it to a listing layout and throws.
 */
#include "model/GroupSizeRules.h"

#include "model/FatalError.h"

namespace kolvan {

namespace {
// I2 has room for two digits, enough for the limits 45 and 99.
const Layout kTooLarge("(/,6X,'GROUP SIZE CANNOT EXCEED ',I2)");
// A group of three is allowed without reciprocity; the message names the usual minimum.
const Layout kTooSmall("(/,6X,'GROUP SIZE MUST BE AT LEAST FOUR')");
const Layout kThreeNeedsNoReciprocity("(/,6X,'IF GROUP SIZE THREE, THERE MUST BE NO RECIPROCITY')");
const Layout kTooSmallToJackknife(
    "(/,6X,'MUST BE AT LEAST 5 PERSONS TO JACKKNIFE',/,6X,"
    "'OR AT LEAST 4 IF NO RECIPROCITY IS ASSUMED')");
const Layout kDroppedMismatch(
    "(8X,'TOTAL NUMBER OF DELETED SUBJECTS (',I3,')',/,8X,'DOES NOT EQUAL THE NUMBER ON THE "
    "PROBLEM CARD (',I3,')')");
}  // namespace

GroupSizeFault groupSizeFault(int n, int noReciprocity, int jackknife, int mostPersons) {
  if (n > mostPersons) return GroupSizeFault::TooLarge;
  if (n < 3) return GroupSizeFault::TooSmall;
  if (n == 3 && noReciprocity < 1) return GroupSizeFault::ThreeNeedsNoReciprocity;
  // Equality suffices because the earlier returns leave n >= 3, and n = 3 only without
  // reciprocity: 4 + 0 and 3 + 1 are refused, 5 + 0 and 4 + 1 pass.
  if (jackknife != 0 && n + noReciprocity == 4) return GroupSizeFault::TooSmallToJackknife;
  return GroupSizeFault::None;
}

void checkGroupSize(int n, int noReciprocity, int jackknife, int mostPersons) {
  switch (groupSizeFault(n, noReciprocity, jackknife, mostPersons)) {
    case GroupSizeFault::None: return;
    case GroupSizeFault::TooLarge: throw FatalError(kTooLarge, {mostPersons});
    case GroupSizeFault::TooSmall: throw FatalError(kTooSmall);
    case GroupSizeFault::ThreeNeedsNoReciprocity: throw FatalError(kThreeNeedsNoReciprocity);
    case GroupSizeFault::TooSmallToJackknife: throw FatalError(kTooSmallToJackknife);
  }
}

void checkDroppedTotal(int dropped, int statedTotal) {
  // Too few drops stop the run just as too many do.
  if (dropped != statedTotal) throw FatalError(kDroppedMismatch, {dropped, statedTotal});
}

}  // namespace kolvan
