#pragma once
// The kinds of the matrix tables and their two-letter codes in the construct
// results file.
#include <string_view>

namespace kolvan {

namespace TableKind {
inline constexpr int ActorActor = 1;              // "AA"
inline constexpr int PartnerPartner = 2;          // "PP"
inline constexpr int ActorPartner = 3;            // "AP", actor rows, partner columns
inline constexpr int Relationship = 4;            // "RR", same direction of the dyad
inline constexpr int DyadicReciprocity = 5;       // "R'", opposite directions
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

}  // namespace kolvan
