/*
 * Derives the divisors, weights and inverse matrices for one group size. Each arithmetic step
 * works in double and is rounded to float when stored, and later steps read the rounded values, so
 * merging or reordering steps can change the last digits.
 */
#include "model/GroupSizeFactors.h"

#include "model/FatalError.h"

namespace kolvan {

namespace {
const Layout kInversionFailed(
    "('   SERIOUS PROBLEMS IN MATRIX INVERSION,',/,'   PROCESSING ENDED')");

CoefficientMatrix invertedOrStop(float n, bool noReciprocity) {
  const auto inverse = invertExpectationMatrix(n, noReciprocity);
  if (!inverse) throw FatalError(kInversionFailed);
  return *inverse;
}
}  // namespace

GroupSizeFactors groupSizeFactors(int n, const ProblemOptions& options) {
  GroupSizeFactors factors;
  factors.size = static_cast<float>(n);
  // For n = 5 the values from here on are 4, 20, 19, 3 and 12.
  factors.sizeLess1 = static_cast<float>(double(factors.size) - 1.0);
  factors.orderedPairs = static_cast<float>(double(factors.sizeLess1) * double(factors.size));
  factors.orderedPairsLess1 =
      static_cast<float>(double(factors.size) * double(factors.sizeLess1) - 1.0);
  factors.sizeLess2 = static_cast<float>(double(factors.sizeLess1) - 1.0);
  factors.sizeLess1TimesLess2 =
      static_cast<float>(double(factors.sizeLess1) * double(factors.sizeLess2));
  factors.componentInverse = invertedOrStop(factors.size, options.noReciprocity);
  // With N = 30 subjects in G = 5 groups and n = 5, this is 25 / 4 = 6.25 and sizeWeight is 30 / 5
  // = 6; n must be above 1.
  factors.dfWeight =
      static_cast<float>((double(options.subjectTotalReal) - double(options.groupCountReal)) /
                         double(factors.sizeLess1));
  factors.sizeWeight = static_cast<float>(double(options.subjectTotalReal) / double(factors.size));
  factors.jackknifeDf = 0;
  // Leaving out one person makes a group of n - 1, which needs its own inverse; without the
  // jackknife that matrix stays zero.
  if (options.jackknife) {
    factors.jackknifeDf = n - 1;
    factors.jackknifeInverse =
        invertedOrStop(static_cast<float>(double(factors.size) - 1.0), options.noReciprocity);
  }
  return factors;
}

}  // namespace kolvan
