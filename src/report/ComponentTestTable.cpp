/*
 * Prints the pooled test records as rows of fixed columns, choosing the row layout by whether a t
 * value exists.
 */
#include "report/ComponentTestTable.h"

#include <cstdio>
#include <string>

#include "report/ComponentNames.h"

namespace kolvan {

namespace {

const Layout kHeading(
    "(/,/,6X,'LASHLEY-BOND TESTS OF THE POOLED COMPONENTS',/,6X,"
    "'(STANDARD ERRORS FROM EACH GROUP, WEIGHTS N - 1; VARIANCES ONE-TAILED)',/,/,"
    "3X,'VARIABLE   WITH       COMPONENT                 ESTIMATE          SE          T',"
    "'     DF       P')");
const Layout kRow("(3X,A10,1X,A10,1X,A22,2A12,F11.3,I7,F8.4,1X,A1)");
// The 23 blanks stand for the standard error (12) and t (11) of kRow, so the degrees of freedom
// stay in their column.
const Layout kUndefinedRow("(3X,A10,1X,A10,1X,A22,A12,23X,I7)");
const Layout kConstructHeading(
    "(/,3X,'CONSTRUCT',2X,'STABLE COMPONENTS: COVARIANCES OF THE TWO INDICATORS')");

// An estimate or a standard error with four significant digits, whatever the unit of the
// scores, right-justified in 12 columns.
std::string significantDigits(double value) {
  char text[32];
  // For example, 1234.56 becomes 1235 and 123456 becomes 1.235e+05.
  std::snprintf(text, sizeof text, "%12.4g", value);
  return text;
}

}  // namespace

void printPooledComponentTests(Printer& listing, const std::vector<ComponentTestRecord>& tests) {
  listing.print(kHeading);
  bool constructsHeaded = false;
  for (const ComponentTestRecord& test : tests) {
    if (test.group) continue;
    // Printed once, before the first construct record; the records must come with the constructs
    // last for the heading to divide them.
    if (test.ofConstruct && !constructsHeaded) {
      listing.print(kConstructHeading);
      constructsHeaded = true;
    }
    const std::string label(componentTestName(test.component).listingLabel);
    const int df = static_cast<int>(test.degreesOfFreedom);
    // A record with t must also carry standardError and p, which are dereferenced in this branch.
    if (test.t) {
      listing.print(kRow, {test.variable, test.otherVariable, label,
                           significantDigits(test.estimate), significantDigits(*test.standardError),
                           *test.t, df, *test.p, test.significant ? "*" : " "});
    } else {
      listing.print(kUndefinedRow, {test.variable, test.otherVariable, label,
                                    significantDigits(test.estimate), df});
    }
  }
}

}  // namespace kolvan
