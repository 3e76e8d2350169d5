/*
 * Reads three cards that assign dyadic variables to constructs, derives the construct tables from
 * them and stops the run if the assignment is inconsistent. readConstructCards drives it: the
 * cards fill constructOf, indicatorNumber and constructNames in the shared SetupTables,
 * buildConstructTables turns the first two into counts, and three checks then read cards and
 * counts together. The checks need those counts, so they must follow the build. They also print
 * dyadicNames, which has to be filled before this step.
 */
#include "driver/ConstructCards.h"

#include <algorithm>
#include <string>
#include <vector>

#include "driver/ConstructTables.h"
#include "input/SetupCards.h"
#include "model/FatalError.h"

namespace kolvan {

namespace {
// Two columns per number, twenty numbers to a line: 1, 2 and 12 are punched as " 1 212".
const ReadLayout kNumbersCard("(20I2)");
const Layout kPrematureDesignation(
    "(/,6X,'PREMATURE END OF DATA IN GROUP,',' EXPECTING CONSTRUCT DESIGNATION CARD')");
const Layout kPrematureIndicator(
    "(/,6X,'PREMATURE END OF DATA IN GROUP,',' EXPECTING CORRELATED INDICATOR CARD')");
const Layout kPrematureNames("(/,6X,'PREMATURE END OF DATA,',' EXPECTING CONSTRUCT NAMES CARD')");

const Layout kHeading("(/,/,10X,'****CONSTRUCT SPECIFICATIONS****',/)");
const Layout kTooManyConstructs("(5X,'NUMBER OF CONSTRUCTS MUST BE GREATER THAN VARIABLES')");
const Layout kNoSuchConstruct("(/,8X,'THERE IS NO CONSTRUCT ',I3,' FOR ',A10)");
const Layout kIndicatorCount("(/,5X,'NUMBER OF INDICATORS OF CONSTRUCT ',A10,' IS ',I2)");
const Layout kBadIndicatorNumber("(/,5X,'ERROR IN CORRELATED INDICATOR CARD FOR ',A10)");
const Layout kIndicatorLine("(9X,A10,' IS INDICATOR',I3)");
const Layout kSameConstruct(
    "(/,5X,'INDICATORS OF THE SAME CONSTRUCT CANNOT HAVE ','CORRELATED ERROR',/,10X,A10,' AND ',"
    "A10,' DO')");
const Layout kUnequalCounts(
    "(/,5X,'FOR CORRELATED ERRORS THE NUMBER OF INDICATORS',' MUST BE THE SAME',/,10X,A10,"
    "' HAS ',I2,' AND ',A10,' HAS',I2)");
const Layout kUnmatched(
    "(/,5X,'EACH INDICATOR OF CONSTRUCT ',A10,/,8X,'MUST CORRELATE WITH ONE INDICATOR OF ',A10,"
    "/)");
const Layout kConstructError("(5X,'ERROR IN CONSTRUCT CARDS')");

// Collects one item per variable so that a single read fills entries 1 to count. Both number cards
// use it, differing in the table and in the message for a missing card.
void readNumbersCard(TextInput& setup, int count, IntegerVector& numbers, const Layout& premature) {
  std::vector<ReadItem> items;
  for (int i = 1; i <= count; ++i) items.push_back(ReadItem::of(numbers(i)));
  readRequiredCard(setup, kNumbersCard, items, premature);
}

void readConstructNames(TextInput& setup, int constructCount, SetupTables& t) {
  const std::vector<std::string> labels = readLabelCard(setup, constructCount, kPrematureNames);
  // Labels beyond the table's capacity are dropped. The label list counts from 0 and the table
  // from 1, hence the c - 1 below.
  const int kept = std::min(static_cast<int>(labels.size()), kMaxVariables);
  for (int c = 1; c <= kept; ++c) t.constructNames(c) = labels[static_cast<std::size_t>(c - 1)];
}

// Returns true when some variable is designated to no construct.
bool reportUndesignated(Printer& listing, const ProblemOptions& o, const SetupTables& t) {
  bool error = false;
  for (int i = 1; i <= o.dyadicCount; ++i) {
    const int c = t.constructOf(i);
    // Zero, a negative number and a number above constructCount all count as undesignated: with 3
    // constructs, a 4 on the card is reported as a missing construct 4.
    if (isConstruct(c, o.constructCount)) continue;
    error = true;
    listing.print(kNoSuchConstruct, {c, t.dyadicNames(i)});
  }
  return error;
}

// Lists each construct with its indicators; true when a construct has none, an
// indicator number is out of range or two indicators of one construct share one.
bool listConstructs(Printer& listing, const ProblemOptions& o, const SetupTables& t) {
  bool error = false;
  for (int c = 1; c <= o.constructCount; ++c) {
    listing.print(kIndicatorCount, {t.constructNames(c), t.indicatorCount(c)});
    if (t.indicatorCount(c) == 0) error = true;
    for (int j = 1; j <= o.dyadicCount; ++j) {
      if (t.constructOf(j) != c) continue;
      const int number = t.indicatorNumber(j);
      // A bad number is flagged, but the variable still gets its indicator line and the search for
      // repeats.
      if (number < 1 || number > o.dyadicCount) {
        error = true;
        listing.print(kBadIndicatorNumber, {t.dyadicNames(j)});
      }
      listing.print(kIndicatorLine, {t.dyadicNames(j), number});
      // Starting at j + 1 reports a clashing pair once; three indicators all numbered 2 give three
      // messages.
      for (int k = j + 1; k <= o.dyadicCount; ++k) {
        if (t.constructOf(k) != c || t.indicatorNumber(k) != number) continue;
        error = true;
        listing.print(kSameConstruct, {t.dyadicNames(k), t.dyadicNames(j)});
      }
    }
  }
  return error;
}

// Correlated errors must pair every indicator of one construct with exactly
// one indicator of the other.
bool checkCorrelatedErrors(Printer& listing, const ProblemOptions& o, const SetupTables& t) {
  bool error = false;
  for (int a = 1; a <= o.constructCount; ++a) {
    for (int b = a + 1; b <= o.constructCount; ++b) {
      // Visiting a < b is enough, because moveCorrelatedPairs counts a pair in both orders.
      if (t.errorPairs(a, b) == 0) continue;
      const int na = t.indicatorCount(a);
      const int nb = t.indicatorCount(b);
      if (na != nb) {
        error = true;
        listing.print(kUnequalCounts, {t.constructNames(a), na, t.constructNames(b), nb});
      }
      // Numbers 1,2,3 in both constructs give 3 pairs and pass; 1,2,3 against 1,2,4 give 2 and
      // fail. Numbers 1,1,2 against 1,2,3 also give 3, but listConstructs has flagged the repeated
      // 1.
      if (na != t.errorPairs(a, b)) {
        error = true;
        listing.print(kUnmatched, {t.constructNames(a), t.constructNames(b)});
      }
    }
  }
  return error;
}
}  // namespace

void readConstructCards(TextInput& setup, Printer& listing, const ProblemOptions& o,
                        SetupTables& t) {
  if (o.constructCount == 0) return;
  listing.print(kHeading);
  readNumbersCard(setup, o.dyadicCount, t.constructOf, kPrematureDesignation);
  readNumbersCard(setup, o.dyadicCount, t.indicatorNumber, kPrematureIndicator);
  readConstructNames(setup, o.constructCount, t);
  t.indicatorCount.fill(0);
  // Has to precede buildConstructTables, which asserts that there are no more constructs than
  // variables.
  if (o.dyadicCount < o.constructCount) throw FatalError(kTooManyConstructs);
  buildConstructTables(o.dyadicCount, o.constructCount, t);
  // Every fault is reported before the stop, so one run shows them all.
  bool error = reportUndesignated(listing, o, t);
  // The call stands left of || so that it runs and prints even when error is already true.
  error = listConstructs(listing, o, t) || error;
  error = checkCorrelatedErrors(listing, o, t) || error;
  if (error) throw FatalError(kConstructError);
}

}  // namespace kolvan
