#pragma once
// Table kinds of the matrix tables, their two-letter codes, and the
// construct-level values the tables leave for the construct partitioning.
#include <string_view>

#include "numeric/Arrays.h"
#include "report/VarianceSummary.h"

namespace kolvan {

namespace TableKind {
inline constexpr int ActorActor = 1;              // "AA"
inline constexpr int PartnerPartner = 2;          // "PP"
inline constexpr int ActorPartner = 3;            // "AP", actor rows, partner columns
inline constexpr int RelationshipIntra = 4;       // "RR", same direction of the dyad
inline constexpr int RelationshipInter = 5;       // "R'", opposite directions
inline constexpr int PersonalityPersonality = 6;  // "II"
inline constexpr int PersonalityActor = 7;        // "IA"
inline constexpr int PersonalityPartner = 8;      // "IP"
inline constexpr int SelfSelf = 9;                // "SS"
inline constexpr int SelfActor = 10;              // "SA"
inline constexpr int SelfPartner = 11;            // "SP"
inline constexpr int PersonalitySelf = 12;        // "SI"
inline constexpr int SelfSelfNetOfEffects = 13;   // "S'"
}  // namespace TableKind

// The code of a table kind in the construct results file.
constexpr std::string_view tableCode(int kind) {
  constexpr std::string_view codes[] = {"AA", "PP", "AP", "RR", "R'", "II", "IA",
                                        "IP", "SS", "SA", "SP", "SI", "S'"};
  return (kind >= 1 && kind <= 13) ? codes[kind - 1] : std::string_view("  ");
}

// Rows are personality variables and columns dyadic variables.
constexpr bool personalityRows(int kind) {
  return kind == TableKind::PersonalityPersonality || kind == TableKind::PersonalityActor ||
         kind == TableKind::PersonalityPartner || kind == TableKind::PersonalitySelf;
}

// Per construct, the stable and the unstable value of each quantity of the
// variance tables, and per personality variable its variance. Each matrix
// table overwrites the values of its own kind.
struct ConstructComponents {
  VarianceSummary stable;
  VarianceSummary unstable;
  Vector20 personalityVariance{};
};

// The array of a summary that a table kind's construct-level diagonal goes
// to; nullptr for the kinds whose diagonal is not kept (6-8, 12, 13).
inline Vector20* diagonalOfKind(VarianceSummary& summary, int kind) {
  switch (kind) {
    case TableKind::ActorActor: return &summary.actorVariance;
    case TableKind::PartnerPartner: return &summary.partnerVariance;
    case TableKind::ActorPartner: return &summary.actorPartnerCovariance;
    case TableKind::RelationshipIntra: return &summary.relationshipVariance;
    case TableKind::RelationshipInter: return &summary.relationshipCovariance;
    case TableKind::SelfSelf: return &summary.selfVariance;
    case TableKind::SelfActor: return &summary.selfActorCovariance;
    case TableKind::SelfPartner: return &summary.selfPartnerCovariance;
    default: return nullptr;
  }
}

}  // namespace kolvan
