#include "report/VarianceTables.h"

#include <cmath>
#include <string_view>

namespace kolvan {
namespace {

const Layout kAbsoluteHeading(
    "(/,12X,'ABSOLUTE VARIANCE PARTITIONING',/,/,"
    "'     VARIABLE     ACTOR   PARTNER  RELATIONSHIP ')");
const Layout kAbsoluteRow("(3X,A10,2F10.3,F11.3)");
const Layout kRelativeHeading(
    "(/,12X,'RELATIVE VARIANCE PARTITIONING',/,/,"
    "'     VARIABLE     ACTOR   PARTNER  RELATIONSHIP')");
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

// Variances at or below this count as absent.
constexpr float kVarianceFloor = 1.0e-5f;

constexpr std::string_view kBlank = " ";
constexpr std::string_view kQuestion = "?";

std::string_view actorMark(const SignificanceMarks& marks, int position) {
  return {&marks.actorSide[static_cast<std::size_t>(position - 1)], 1};
}
std::string_view partnerMark(const SignificanceMarks& marks, int position) {
  return {&marks.partnerSide[static_cast<std::size_t>(position - 1)], 1};
}

// A correlation beyond +-1 (its square above 1) becomes its sign.
float clampCorrelation(float r) {
  if (double(r) * r > 1.0) return r > 0.0f ? 1.0f : -1.0f;
  return r;
}

// variance / (variance + E), stored; 0 for a variance at or below the floor
// and for a denominator of exactly 0.
float reliability(float variance, float E) {
  if (!(variance > kVarianceFloor)) return 0.0f;
  const double denominator = double(variance) + E;
  if (denominator == 0.0) return 0.0f;
  return static_cast<float>(variance / denominator);
}

void absoluteTable(Printer& out, const VarianceSummary& c, int count, const Labels& names) {
  out.print(kAbsoluteHeading);
  for (int i = 1; i <= count; ++i) {
    out.print(kAbsoluteRow,
              {names(i), c.actorVariance(i), c.partnerVariance(i), c.relationshipVariance(i)});
  }
}

void relativeTable(Printer& out, const VarianceTables& tables) {
  const VarianceSummary& c = tables.summary;
  const int count = tables.count;
  const Labels& names = tables.names;
  const SignificanceMarks& marks = tables.marks;
  VariableVector& totals = tables.totals;
  out.print(kRelativeHeading);
  for (int i = 1; i <= count; ++i) {
    const float a = c.actorVariance(i) < 0.0f ? 0.0f : c.actorVariance(i);
    const float p = c.partnerVariance(i) < 0.0f ? 0.0f : c.partnerVariance(i);
    const float r = c.relationshipVariance(i) < 0.0f ? 0.0f : c.relationshipVariance(i);
    if (totals(i) <= 0.0f) totals(i) = 100.0f;
    float s = static_cast<float>((double(a) + p + r) / totals(i));
    if (s == 0.0f) s = static_cast<float>(1.0 / totals(i));
    // The shares are only printed, so they keep their double value.
    out.print(kRelativeRow, {names(i), a / double(s), actorMark(marks, i), kBlank, p / double(s),
                             partnerMark(marks, i), kBlank, r / double(s)});
  }
}

void reliabilityTable(Printer& out, const VarianceSummary& c, int count, const Labels& names,
                      float n) {
  out.print(kReliabilityHeading);
  const float c1 = static_cast<float>((double(n) - 1.0) / ((double(n) - 2.0) * n));
  const float c2 = static_cast<float>(1.0 / ((double(n) - 2.0) * n));
  for (int i = 1; i <= count; ++i) {
    const float E = static_cast<float>(double(c1) * c.relationshipVariance(i) +
                                       double(c2) * c.relationshipCovariance(i));
    const float actor = reliability(c.actorVariance(i), E);
    const float partner = reliability(c.partnerVariance(i), E);
    out.print(kReliabilityRow, {names(i), actor, partner});
  }
  out.print(kGroupSize, {n});
}

void reciprocityTable(Printer& out, const VarianceSummary& c, int count, const Labels& names,
                      const SignificanceMarks& marks) {
  out.print(kReciprocityHeading);
  for (int i = 1; i <= count; ++i) {
    const float va = c.actorVariance(i);
    const float vp = c.partnerVariance(i);
    const float vr = c.relationshipVariance(i);
    float actorPartner = 0.0f;
    if (va > kVarianceFloor && vp > kVarianceFloor) {
      actorPartner = static_cast<float>(c.actorPartnerCovariance(i) / std::sqrt(double(va) * vp));
    }
    float relationship = 0.0f;
    if (vr > kVarianceFloor) {
      relationship = static_cast<float>(double(c.relationshipCovariance(i)) / vr);
    }
    actorPartner = clampCorrelation(actorPartner);
    relationship = clampCorrelation(relationship);
    // A covariance marked significant while one of its variances is not.
    const bool doubtful =
        marks.actor(20 + i) != ' ' && (marks.actor(i) == ' ' || marks.partner(i) == ' ');
    out.print(kReciprocityRow,
              {names(i), actorPartner, actorMark(marks, 20 + i), doubtful ? kQuestion : kBlank,
               relationship, partnerMark(marks, 20 + i), kBlank});
  }
}

void selfTable(Printer& out, const VarianceSummary& c, int count, const Labels& names,
               const SignificanceMarks& marks) {
  bool any = false;
  for (int i = 1; i <= count; ++i) any = any || c.selfVariance(i) > kVarianceFloor;
  if (!any) return;
  out.print(kSelfHeading);
  for (int i = 1; i <= count; ++i) {
    const float vs = c.selfVariance(i);
    if (!(vs > kVarianceFloor)) continue;
    // Here a variance of exactly the floor still counts.
    float selfActor = 0.0f;
    if (c.actorVariance(i) >= kVarianceFloor) {
      selfActor =
          static_cast<float>(c.selfActorCovariance(i) / std::sqrt(double(vs) * c.actorVariance(i)));
    }
    float selfPartner = 0.0f;
    if (c.partnerVariance(i) >= kVarianceFloor) {
      selfPartner = static_cast<float>(c.selfPartnerCovariance(i) /
                                       std::sqrt(double(vs) * c.partnerVariance(i)));
    }
    selfActor = clampCorrelation(selfActor);
    selfPartner = clampCorrelation(selfPartner);
    const bool actorDoubtful = marks.actor(40 + i) == '*' && marks.actor(i) == ' ';
    const bool partnerDoubtful = marks.partner(40 + i) == '*' && marks.partner(i) == ' ';
    out.print(kSelfRow,
              {names(i), selfActor, actorMark(marks, 40 + i), actorDoubtful ? kQuestion : kBlank,
               selfPartner, partnerMark(marks, 40 + i), partnerDoubtful ? kQuestion : kBlank});
  }
}

}  // namespace

void printVarianceTables(Printer& out, const VarianceTables& tables) {
  const VarianceSummary& summary = tables.summary;
  absoluteTable(out, summary, tables.count, tables.names);
  relativeTable(out, tables);
  if (tables.groupSize != 0.0f)
    reliabilityTable(out, summary, tables.count, tables.names, tables.groupSize);
  reciprocityTable(out, summary, tables.count, tables.names, tables.marks);
  if (tables.selfCorrelations) selfTable(out, summary, tables.count, tables.names, tables.marks);
}

}  // namespace kolvan
