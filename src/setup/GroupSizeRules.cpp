/*
 * Tests one group size against the limits of the model, from the plain bounds to the combined
 * rules, and stops at the first that fails.
 */
#include "setup/GroupSizeRules.h"

#include "numeric/Arrays.h"

namespace kolvan {

namespace {
const Layout kTooLarge("(/,6X,'GROUP SIZE CANNOT EXCEED 45')");
// A group of three is allowed without reciprocity; the message names the usual minimum.
const Layout kTooSmall("(/,6X,'GROUP SIZE MUST BE AT LEAST FOUR')");
const Layout kThreeNeedsNoReciprocity("(/,6X,'IF GROUP SIZE THREE, THERE MUST BE NO RECIPROCITY')");
const Layout kTooSmallToJackknife(
    "(/,6X,'MUST BE AT LEAST 5 PERSONS TO JACKKNIFE',/,6X,"
    "'OR AT LEAST 4 IF NO RECIPROCITY IS ASSUMED')");
}  // namespace

int JKK(Run& run, int n, int noReciprocity, int jackknife) {
  if (n > kMaxPersons) {
    run.listing.print(kTooLarge);
    return 1;
  }
  if (n < 3) {
    run.listing.print(kTooSmall);
    return 1;
  }
  if (n == 3 && noReciprocity < 1) {
    run.listing.print(kThreeNeedsNoReciprocity);
    return 1;
  }
  // Sizes below 3 are already gone, so a sum of 4 means 4 persons with reciprocity or 3 without; 4
  // without reciprocity gives 5 and passes.
  if (jackknife != 0 && n + noReciprocity == 4) {
    run.listing.print(kTooSmallToJackknife);
    return 1;
  }
  return 0;
}

}  // namespace kolvan
