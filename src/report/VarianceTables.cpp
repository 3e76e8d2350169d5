/*
 * Derives the variance partitioning, reliabilities and correlations of each variable and prints
 * them as tables, in two separate steps. computeVarianceTables copies a variable's components into
 * a row, and the helpers then work from that row alone, so the copying has to come first.
 * printVarianceTables formats finished rows without deriving anything, which lets the marks be
 * filled in between the two calls. A floor relative to the row's own variances decides which of
 * them are large enough to divide by; a quantity that fails the test carries a reason in place of
 * a value.
 */
#include "report/VarianceTables.h"

#include <cmath>
#include <string>
#include <string_view>
#include <utility>

namespace kolvan {
namespace {

const Layout kAbsoluteHeading(
    "(/,12X,'ABSOLUTE VARIANCE PARTITIONING',/,/,"
    "'     VARIABLE     ACTOR   PARTNER  RELATIONSHIP ')");
const Layout kAbsoluteRow("(3X,A10,2F10.3,F11.3)");
const Layout kRelativeHeading(
    "(/,12X,'RELATIVE VARIANCE PARTITIONING',/,/,"
    "'     VARIABLE     ACTOR   PARTNER  RELATIONSHIP')");
// Each 2A1 takes the significance mark and the doubt mark of the value before it; the relationship
// share has none.
const Layout kRelativeRow("(3X,A10,F10.3,2A1,F8.3,2A1,F9.3)");
const Layout kReliabilityHeading(
    "(/,/,12X,'RELIABILITY OF EFFECT ESTIMATES',/,/,18X,'ACTOR       PARTNER')");
const Layout kReliabilityRow("(4X,A10,F9.3,3X,F10.3)");
const Layout kGroupSize("(9X,'(BASED ON GROUP SIZE OF ',F5.2,')',/)");
const Layout kReciprocityHeading(
    "(/,12X,'RECIPROCITY CORRELATIONS',/,/,'     VARIABLE',' ACTOR-PARTNER RELATIONSHIP')");
const Layout kReciprocityRow("(3X,A10,F10.3,2A1,3X,F8.3,2A1)");
const Layout kSelfHeading("(/,15X,'SELF CORRELATIONS',/,/,5X,'VARIABLE','     ACTOR    PARTNER')");
const Layout kSelfRow("(3X,A10,F10.3,2A1,F8.3,2A1,F9.3)");

// Variances at or below this fraction of the variable's total variance (actor, partner and
// relationship variances, negatives counted as 0) count as absent: relative, so that no
// correlation or reliability depends on the unit of the scores.
constexpr double kVarianceFloor = 1.0e-5;
// Written out by hand from kVarianceFloor, so the two have to change together.
constexpr const char* kFloorText = "1.0e-5 of the variable's variance";

// The floor of a row's variances.
double varianceFloor(const VarianceTableRow& row) {
  // Variances of 4, -1 and 6 count as 4, 0 and 6 and give a floor of 1.0e-4.
  const double a = row.actorVariance > 0.0f ? row.actorVariance : 0.0f;
  const double p = row.partnerVariance > 0.0f ? row.partnerVariance : 0.0f;
  const double r = row.relationshipVariance > 0.0f ? row.relationshipVariance : 0.0f;
  return kVarianceFloor * (a + p + r);
}

std::string atOrBelowFloor(const char* what) {
  return std::string(what) + " at or below " + kFloorText;
}

// Takes a reference because the view points at the caller's character; with a parameter by value
// it would point at a dead copy.
std::string_view markText(const char& mark) { return {&mark, 1}; }

// A correlation as the reciprocity and self tables keep it: one whose square
// exceeds 1 is shown as its sign.
GuardedValue correlationValue(float raw) {
  GuardedValue value;
  value.raw = raw;
  // The raw value is kept beside the flag. A raw 1.2 has the square 1.44 and is flagged; exactly 1
  // or -1 is not.
  value.clamped = double(raw) * raw > 1.0;
  return value;
}

GuardedValue undefinedValue(std::string reason) {
  GuardedValue value;
  value.undefinedReason = std::move(reason);
  return value;
}

// variance / (variance + E), stored; undefined for a variance at or below the
// floor and for a denominator of exactly 0.
GuardedValue reliability(float variance, float E, double floor, const char* what) {
  // The negated comparison also turns away a NaN variance.
  if (!(variance > floor) || !(variance > 0.0f))
    return undefinedValue(atOrBelowFloor((std::string(what) + " variance").c_str()));
  const double denominator = double(variance) + E;
  // E can be negative when the relationship covariance is, so an E of -2 against a variance of 2
  // ends here. Other negative values of E pass, and the quotient, which may then lie outside 0 to
  // 1, is stored without clamping.
  if (denominator == 0.0)
    return undefinedValue(std::string(what) + " variance plus the error term is 0");
  GuardedValue value;
  value.raw = static_cast<float>(variance / denominator);
  return value;
}

// Negative variances count as 0 and the rest are scaled to add up to total: variances of 2, -1 and
// 6 with a total of 100 give s = 0.08 and shares of 25, 0 and 75.
void relativeShares(VarianceTableRow& row, float total) {
  const float a = row.actorVariance < 0.0f ? 0.0f : row.actorVariance;
  const float p = row.partnerVariance < 0.0f ? 0.0f : row.partnerVariance;
  const float r = row.relationshipVariance < 0.0f ? 0.0f : row.relationshipVariance;
  if (total <= 0.0f) total = 100.0f;
  float s = static_cast<float>((double(a) + p + r) / total);
  // Without a positive variance s would be 0 and the shares 0 / 0; any nonzero divisor makes them
  // 0.
  if (s == 0.0f) s = static_cast<float>(1.0 / total);
  // The shares are only printed, so they keep their double value.
  row.actorShare = a / double(s);
  row.partnerShare = p / double(s);
  row.relationshipShare = r / double(s);
  row.shareTotal = total;
}

void reliabilities(VarianceTableRow& row, float n) {
  // E is the error variance of an effect estimate, and n has to be above 2 for its divisors to be
  // positive. With n = 4, c1 is 0.375 and c2 is 0.125, so a relationship variance of 8 and
  // covariance of 4 give E = 3.5, and an actor variance of 3.5 has a reliability of 0.5.
  const float c1 = static_cast<float>((double(n) - 1.0) / ((double(n) - 2.0) * n));
  const float c2 = static_cast<float>(1.0 / ((double(n) - 2.0) * n));
  const float E = static_cast<float>(double(c1) * row.relationshipVariance +
                                     double(c2) * row.relationshipCovariance);
  const double floor = varianceFloor(row);
  row.actorReliability = reliability(row.actorVariance, E, floor, "actor");
  row.partnerReliability = reliability(row.partnerVariance, E, floor, "partner");
}

void reciprocity(VarianceTableRow& row) {
  const float va = row.actorVariance;
  const float vp = row.partnerVariance;
  const float vr = row.relationshipVariance;
  const double floor = varianceFloor(row);
  // A variance above the floor is above 0 as well (the floor is 0 only when no variance is
  // positive).
  auto present = [floor](float variance) { return variance > floor && variance > 0.0f; };
  // Both variances have to be present, since their product goes under the root: 4 and 9 with a
  // covariance of 3 give 3 / 6 = 0.5.
  if (present(va) && present(vp)) {
    row.actorPartnerCorrelation = correlationValue(
        static_cast<float>(row.actorPartnerCovariance / std::sqrt(double(va) * vp)));
  } else {
    // The reason names the variance that is missing, or both.
    row.actorPartnerCorrelation =
        undefinedValue(present(va) ? atOrBelowFloor("partner variance")
                                   : (present(vp) ? atOrBelowFloor("actor variance")
                                                  : atOrBelowFloor("actor and partner variances")));
  }
  // One variance serves both directions of a pair, so the covariance is divided by it without a
  // root: 2 over 8 gives 0.25. This test does not depend on the one above, so either correlation
  // can be defined without the other.
  if (present(vr)) {
    row.relationshipCorrelation =
        correlationValue(static_cast<float>(double(row.relationshipCovariance) / vr));
  } else {
    row.relationshipCorrelation = undefinedValue(atOrBelowFloor("relationship variance"));
  }
}

void selfCorrelations(VarianceTableRow& row) {
  const float vs = row.selfVariance;
  // The floor comes from the actor, partner and relationship variances; the self variance is
  // measured against it but does not raise it.
  const double floor = varianceFloor(row);
  if (!(vs > floor) || !(vs > 0.0f)) {
    row.selfActorCorrelation = undefinedValue(atOrBelowFloor("self variance"));
    row.selfPartnerCorrelation = undefinedValue(atOrBelowFloor("self variance"));
    return;
  }
  // Set before the correlations are tried, so a variable with enough self variance is listed even
  // when both of them turn out undefined.
  row.selfRowListed = true;
  // Here a variance of exactly the floor still counts.
  if (row.actorVariance >= floor && row.actorVariance > 0.0f) {
    row.selfActorCorrelation = correlationValue(
        static_cast<float>(row.selfActorCovariance / std::sqrt(double(vs) * row.actorVariance)));
  } else {
    // The wording is "below" and not "at or below", in step with the test above.
    row.selfActorCorrelation = undefinedValue("actor variance below " + std::string(kFloorText));
  }
  if (row.partnerVariance >= floor && row.partnerVariance > 0.0f) {
    row.selfPartnerCorrelation = correlationValue(static_cast<float>(
        row.selfPartnerCovariance / std::sqrt(double(vs) * row.partnerVariance)));
  } else {
    row.selfPartnerCorrelation =
        undefinedValue("partner variance below " + std::string(kFloorText));
  }
}

void absoluteTable(Printer& out, const VarianceTableValues& values, const Labels& names) {
  out.print(kAbsoluteHeading);
  // Rows carry no number of their own; the label is found by counting, so the rows have to stay in
  // the order of the variables.
  int i = 0;
  for (const VarianceTableRow& row : values.rows) {
    out.print(kAbsoluteRow,
              {names(++i), row.actorVariance, row.partnerVariance, row.relationshipVariance});
  }
}

void relativeTable(Printer& out, const VarianceTableValues& values, const Labels& names) {
  out.print(kRelativeHeading);
  int i = 0;
  for (const VarianceTableRow& row : values.rows) {
    out.print(kRelativeRow,
              {names(++i), row.actorShare, markText(row.actorVarianceMark.significance),
               markText(row.actorVarianceMark.doubt), row.partnerShare,
               markText(row.partnerVarianceMark.significance),
               markText(row.partnerVarianceMark.doubt), row.relationshipShare});
  }
}

void reliabilityTable(Printer& out, const VarianceTableValues& values, const Labels& names) {
  out.print(kReliabilityHeading);
  int i = 0;
  for (const VarianceTableRow& row : values.rows) {
    out.print(kReliabilityRow,
              {names(++i), row.actorReliability.shown(), row.partnerReliability.shown()});
  }
  // The group size is an optional that must hold a value here; printVarianceTables checks it
  // before the call.
  out.print(kGroupSize, {*values.reliabilityGroupSize});
}

void reciprocityTable(Printer& out, const VarianceTableValues& values, const Labels& names) {
  out.print(kReciprocityHeading);
  int i = 0;
  for (const VarianceTableRow& row : values.rows) {
    out.print(
        kReciprocityRow,
        {names(++i), row.actorPartnerCorrelation.shown(),
         markText(row.actorPartnerMark.significance), markText(row.actorPartnerMark.doubt),
         row.relationshipCorrelation.shown(), markText(row.relationshipCovarianceMark.significance),
         markText(row.relationshipCovarianceMark.doubt)});
  }
}

void selfTable(Printer& out, const VarianceTableValues& values, const Labels& names) {
  out.print(kSelfHeading);
  int i = 0;
  for (const VarianceTableRow& row : values.rows) {
    // Counted before the skip, so that an unlisted row still uses up its label and the later rows
    // keep theirs.
    ++i;
    if (!row.selfRowListed) continue;
    out.print(kSelfRow,
              {names(i), row.selfActorCorrelation.shown(), markText(row.selfActorMark.significance),
               markText(row.selfActorMark.doubt), row.selfPartnerCorrelation.shown(),
               markText(row.selfPartnerMark.significance), markText(row.selfPartnerMark.doubt)});
  }
}

}  // namespace

VarianceTableValues computeVarianceTables(const VarianceTables& tables) {
  const VarianceSummary& c = tables.summary;
  VarianceTableValues values;
  values.hasSelfValues = tables.selfCorrelations;
  // Left unset for a size of 0, which skips both the computation below and the table in the
  // printing.
  if (tables.groupSize != 0.0f) values.reliabilityGroupSize = tables.groupSize;
  for (int i = 1; i <= tables.count; ++i) {
    // The reference holds until the next emplace_back, which may move the rows, so each row is
    // finished within its own pass.
    VarianceTableRow& row = values.rows.emplace_back();
    row.name = recordName(tables.names(i));
    row.actorVariance = c.actorVariance(i);
    row.partnerVariance = c.partnerVariance(i);
    row.relationshipVariance = c.relationshipVariance(i);
    row.actorPartnerCovariance = c.actorPartnerCovariance(i);
    row.relationshipCovariance = c.relationshipCovariance(i);
    relativeShares(row, tables.totals(i));
    if (values.reliabilityGroupSize) reliabilities(row, tables.groupSize);
    reciprocity(row);
    // Without self correlations the row's self fields keep their defaults and selfRowListed is not
    // set here.
    if (!tables.selfCorrelations) continue;
    row.selfVariance = c.selfVariance(i);
    row.selfActorCovariance = c.selfActorCovariance(i);
    row.selfPartnerCovariance = c.selfPartnerCovariance(i);
    selfCorrelations(row);
    // One listed row is enough to bring in the self table; with none, even its heading is left
    // out.
    values.selfTableListed = values.selfTableListed || row.selfRowListed;
  }
  return values;
}

// The labels come from names and not from the rows, so names has to follow the same numbering as
// in the computation.
void printVarianceTables(Printer& out, const VarianceTableValues& values, const Labels& names) {
  absoluteTable(out, values, names);
  relativeTable(out, values, names);
  if (values.reliabilityGroupSize) reliabilityTable(out, values, names);
  reciprocityTable(out, values, names);
  if (values.selfTableListed) selfTable(out, values, names);
}

}  // namespace kolvan
