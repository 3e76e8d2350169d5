/*
 * Turns the records of restricted maximum likelihood fits into listing lines, built as strings
 * with fixed column widths and printed one at a time. The fits are walked in their given order,
 * and one cursor into the component list moves along with them, so that each fit takes the run of
 * components that belongs to it. This works only while the components are stored in the same order
 * as the fits. The correlations with the predicted person effects come last, after every fit has
 * been printed.
 */
#include "report/RemlListing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "report/ComponentNames.h"

namespace kolvan {

namespace {

const Layout kHeading(
    "(/,/,21X,'RESTRICTED MAXIMUM LIKELIHOOD ESTIMATES',/,/,"
    "6X,'FROM THE OBSERVED RATINGS ALONE (NO CELL IS IMPUTED): EACH GROUP KEEPS',/,"
    "6X,'EVERY PERSON WHO GIVES AND RECEIVES A RATING. STANDARD ERRORS FROM THE',/,"
    "6X,'EXPECTED INFORMATION. ACTOR AND PARTNER VARIANCES ARE TESTED BY THE',/,"
    "6X,'LIKELIHOOD RATIO (LR) AGAINST THE MODEL WITHOUT THE EFFECT AND ITS',/,"
    "6X,'COVARIANCES, P FROM 1/2 CHI2(Q) + 1/2 CHI2(Q+1) WITH Q THE OTHER PERSON',/,"
    "6X,'EFFECTS IN THE MODEL; THE OTHER COMPONENTS BY Z = ESTIMATE / SE, VARIANCES',/,"
    "6X,'ONE-TAILED. * P < .05; B ON THE BOUNDARY (A VARIANCE AT 0, A COVARIANCE OF',/,"
    "6X,'AN EFFECT OUT OF THE MODEL, A CORRELATION AT +-1).')");
const Layout kVariable("(/,/,6X,'VARIABLE: ',A)");
const Layout kPair("(/,/,6X,'VARIABLES: ',A,' WITH ',A)");
const Layout kLine("(A)");
const Layout kColumns(
    "(/,9X,'COMPONENT                  ESTIMATE          SE  TEST   STATISTIC       P')");

constexpr std::size_t kWidth = 100;  // of the lines of persons

// The format must take exactly one double, which is why callers cast counts and group numbers
// before passing them. Text beyond 47 characters would be cut off, not overrun the buffer.
std::string formatted(const char* format, double value) {
  char text[48];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Four significant digits whatever the unit of the scores, in 12 columns.
std::string significantDigits(double value) { return formatted("%12.4g", value); }

// Three decimals hold the 12 columns up to a million: 999999.5 becomes "999999.500", ten
// characters. Larger values switch to four significant digits so that the columns after them stay
// in place; a NaN fails the comparison and takes that form too.
std::string statisticText(double value) {
  return std::abs(value) < 1e6 ? formatted("%12.3f", value) : formatted("%12.4g", value);
}

std::string iterationsText(const RemlFitRecord& fit) {
  return std::to_string(fit.iterations) + (fit.iterations == 1 ? " ITERATION, " : " ITERATIONS, ") +
         (fit.converged ? "CONVERGED" : "NOT CONVERGED");
}

std::string countsText(const RemlFitRecord& fit) {
  return std::to_string(fit.persons) + " PERSONS, " + std::to_string(fit.ratings) + " RATINGS";
}

// Rows are padded with blanks to keep their columns aligned, so the unused padding at the end is
// dropped here, in one place.
void printLine(Printer& listing, const std::string& text) {
  const std::string line(withoutTrailingBlanks(text));
  listing.print(kLine, {line});
}

// "ann 4/4, ben 3/4, ..." after a caption, wrapped.
void printPersons(Printer& listing, const std::string& caption,
                  const std::vector<RemlPersonRatings>& persons) {
  // With no persons the caption is left out as well, so callers can pass their lists unchecked.
  if (persons.empty()) return;
  const std::string indent(12, ' ');
  std::string line = std::string(9, ' ') + caption;
  for (std::size_t i = 0; i < persons.size(); ++i) {
    const RemlPersonRatings& person = persons[i];
    // The comma is part of the item, so it counts toward the width and never starts a line.
    std::string item = person.shownIdentifier + " " + std::to_string(person.given) + "/" +
                       std::to_string(person.received) + (i + 1 < persons.size() ? "," : "");
    // The 1 is the blank before the item: at 90 characters an item of 9 still fits (100), while
    // one of 10 makes 101 and wraps. A single item too long for the width is not broken; it runs
    // past the limit on its own line.
    if (line.size() + 1 + item.size() > kWidth && line.size() > indent.size()) {
      printLine(listing, line);
      line = indent;
    } else {
      line += ' ';
    }
    line += item;
  }
  printLine(listing, line);
}

// Starts at `next` and leaves it on the first component of another fit, where the following call
// goes on.
void printComponents(Printer& listing, const RemlFitRecord& fit,
                     const std::vector<RemlComponentRecord>& components, std::size_t& next) {
  listing.print(kColumns);
  for (; next < components.size(); ++next) {
    const RemlComponentRecord& c = components[next];
    // Group, variable and other variable must all match; the pooled fit has no group and so takes
    // the components without one. A component out of order would hold the cursor here, and the
    // later fits would show column headings with no rows.
    if (c.group != fit.group || c.variable != fit.variable || c.otherVariable != fit.otherVariable)
      break;
    std::string label(componentTestName(c.component).listingLabel);
    label.resize(22, ' ');
    std::string line = std::string(9, ' ') + label;
    line += c.estimate ? significantDigits(*c.estimate) : std::string(12, ' ');
    line += c.standardError ? significantDigits(*c.standardError) : std::string(12, ' ');
    // A test is shown only when its kind, value and P are all there. Its columns take 6 + 12 + 8 +
    // 2 = 28 characters, the same number of blanks as in the other branch, so the boundary mark B
    // stands in one column either way.
    if (c.statistic != RemlStatistic::None && c.statisticValue && c.p) {
      line += c.statistic == RemlStatistic::LikelihoodRatio ? "    LR" : "     Z";
      line += statisticText(*c.statisticValue);
      line += formatted("%8.4f", *c.p);
      line += c.significant ? " *" : "  ";
    } else {
      line += std::string(28, ' ');
    }
    if (c.onBoundary) line += " B";
    printLine(listing, line);
  }
}

// A fit ends in one of three ways: left out of the pooled fit, in it but without estimates of its
// own, or fitted. Only the last reaches the component table and moves `next`, so the first two
// must have no components in the list.
void printFit(Printer& listing, const RemlFitRecord& fit,
              const std::vector<RemlComponentRecord>& components, std::size_t& next) {
  std::string heading =
      fit.group ? formatted("      GROUP %3.0f: ", double(*fit.group)) + fit.shownGroupIdentifier
                : "      POOLED OVER " + std::to_string(fit.groups) +
                      (fit.groups == 1 ? " GROUP" : " GROUPS");
  listing.print(kLine, {""});
  if (!fit.inPooledFit) {
    printLine(listing, heading + "   LEFT OUT OF THE FITS: " + fit.failure);
    printPersons(listing, "RATINGS GIVEN/RECEIVED:", fit.leftOutPersons);
    return;
  }
  heading += "   " + countsText(fit);
  if (fit.fitted) heading += "; " + iterationsText(fit);
  printLine(listing, heading);
  printPersons(listing, "RATINGS GIVEN/RECEIVED:", fit.personRatings);
  printPersons(listing, "LEFT OUT (NO RATING GIVEN OR NONE RECEIVED):", fit.leftOutPersons);
  if (!fit.fitted) {
    printLine(listing, "         NO ESTIMATES OF ITS OWN (IN THE POOLED FIT): " + fit.failure);
    return;
  }
  printComponents(listing, fit, components, next);
}

const Layout kCorrelationsHeading(
    "(/,/,6X,'SELF RATINGS AND PERSONALITY VARIABLES WITH THE PREDICTED PERSON EFFECTS',/)");
const char* const kCorrelationsNote[] = {
    "      FROM THE LIKELIHOOD MODEL'S PREDICTIONS OF EACH PERSON'S EFFECTS (G Z'P Y WITH THE",
    "      COMPONENTS OF THE POOLED FIT, EACH GROUP WITH ITS OWN MEAN): CORRELATIONS WITHIN",
    "      GROUPS, POOLED OVER THE GROUPS, OF THE PERSONS WHO HAVE THE VALUE. THE PREDICTIONS",
    "      ARE SHRUNK TOWARD 0, SO THESE ARE NOT THE CORRELATIONS OF THE EFFECTS THEMSELVES.",
    "      T = R SQRT(DF / (1 - R2)), DF = PERSONS - GROUPS - 1, P TWO-TAILED; * P < .05."};
const Layout kCorrelationColumns(
    "(/,9X,'MEASURE           EFFECT    PERSONS  CORRELATION    DF           T       P')");

std::string measureLabel(const RemlPersonCorrelation& c) {
  // A long name is kept whole (cutting it could split a character) and pushes the line on.
  std::string label = c.self ? std::string("SELF RATING") : c.measure;
  // "SELF RATING" has 11 characters and is filled to 18; a name of 20 becomes 22. At least two
  // blanks thus separate the name from the effect.
  label.resize(std::max<std::size_t>(label.size() + 2, 18), ' ');
  return label;
}

// The pooled correlations of each variable, after its dyadic tables.
void printPersonCorrelations(Printer& listing, const std::vector<RemlPersonCorrelation>& list) {
  bool headed = false;
  // Points into `list` rather than copying the name. A heading is printed at each change of
  // variable, so the records of one variable must stand together or its heading would repeat.
  const std::string* variable = nullptr;
  for (const RemlPersonCorrelation& c : list) {
    // Correlations of single groups are passed over before the heading is considered, so a list
    // without pooled ones prints nothing at all.
    if (c.group) continue;
    if (!headed) {
      listing.print(kCorrelationsHeading);
      for (const char* line : kCorrelationsNote) printLine(listing, line);
      headed = true;
    }
    if (!variable || *variable != c.variable) {
      listing.print(kVariable, {c.variable});
      listing.print(kCorrelationColumns);
      variable = &c.variable;
    }
    std::string line =
        std::string(9, ' ') + measureLabel(c) + (c.partner ? "PARTNER " : "ACTOR   ");
    line += formatted("%9.0f", double(c.persons));
    // The reason text takes the place of whatever is missing: the whole result when there is no
    // correlation, or just the test columns when the correlation has no t or P.
    if (c.correlation) {
      line += formatted("%13.4f", *c.correlation);
      if (c.t && c.p) {
        line += formatted("%6.0f", double(c.degreesOfFreedom));
        line += statisticText(*c.t);
        line += formatted("%8.4f", *c.p);
        line += c.significant ? " *" : "";
      } else {
        line += "   " + c.undefinedReason;
      }
    } else {
      line += "   " + c.undefinedReason;
    }
    printLine(listing, line);
  }
}

}  // namespace

void printRemlSection(Printer& listing, const RemlResults& results) {
  listing.print(kHeading);
  std::size_t next = 0;
  const RemlFitRecord* previous = nullptr;
  for (const RemlFitRecord& fit : results.fits) {
    // A new heading is due when either name changes: a pair can share its first variable with the
    // fit before it. An empty second name marks a fit of one variable.
    if (!previous || previous->variable != fit.variable ||
        previous->otherVariable != fit.otherVariable) {
      if (fit.otherVariable.empty())
        listing.print(kVariable, {fit.variable});
      else
        listing.print(kPair, {fit.variable, fit.otherVariable});
    }
    printFit(listing, fit, results.components, next);
    previous = &fit;
  }
  printPersonCorrelations(listing, results.personCorrelations);
}

}  // namespace kolvan
