#pragma once
// The kinds of the matrix tables: their numbers, their two-letter codes in the
// construct results file, their names in the JSON and CSV results, the
// listing's headings and what their rows and columns are.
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

inline constexpr int kTableKinds = 13;

// When the listing prints a table's heading (the table itself follows its own rules).
enum class TableHeadingRule {
  MultivariateUnlessSingle,  // multivariate output, except one variable without technical output
  Multivariate,
  Always,
  Never,  // the self regression prints its own title
};

// The variances that belong to a table's rows or columns.
enum class TableVariances { Actor, Partner, Relationship, Personality, Self };

struct TableKindDescription {
  int kind;
  std::string_view code;     // in the construct results file
  std::string_view name;     // in the JSON and CSV results
  std::string_view heading;  // the listing's layout of it; empty with TableHeadingRule::Never
  std::string_view words;    // its title in words, on the results page
  TableHeadingRule rule;
  TableVariances columns;
  TableVariances rows;
};

inline constexpr TableKindDescription kTableKindDescriptions[kTableKinds] = {
    {TableKind::ActorActor, "AA", "actor_by_actor", "(/,/,/,12X,'ACTOR BY ACTOR ')",
     "Actor by actor", TableHeadingRule::MultivariateUnlessSingle, TableVariances::Actor,
     TableVariances::Actor},
    {TableKind::PartnerPartner, "PP", "partner_by_partner", "(/,/,/,12X,'PARTNER BY PARTNER')",
     "Partner by partner", TableHeadingRule::MultivariateUnlessSingle, TableVariances::Partner,
     TableVariances::Partner},
    {TableKind::ActorPartner, "AP", "actor_by_partner",
     "(/,/,/,12X,'ACTOR(ROW) BY PARTNER(COLUMN)')", "Actor (row) by partner (column)",
     TableHeadingRule::Multivariate, TableVariances::Partner, TableVariances::Actor},
    {TableKind::Relationship, "RR", "relationship_intrapersonal",
     "(/,/,/,12X,'RELATIONSHIP-INTRAPERSONAL')", "Relationship, intrapersonal",
     TableHeadingRule::MultivariateUnlessSingle, TableVariances::Relationship,
     TableVariances::Relationship},
    {TableKind::DyadicReciprocity, "R'", "relationship_interpersonal",
     "(/,/,/,12X,'RELATIONSHIP-INTERPERSONAL')", "Relationship, interpersonal",
     TableHeadingRule::Multivariate, TableVariances::Relationship, TableVariances::Relationship},
    {TableKind::PersonalityPersonality, "II", "personality_by_personality",
     "(/,/,/,12X,'PERSONALITY VARIABLES BY PERSONALITY VARIABLES')", "Personality by personality",
     TableHeadingRule::MultivariateUnlessSingle, TableVariances::Personality,
     TableVariances::Personality},
    {TableKind::PersonalityActor, "IA", "personality_by_actor",
     "(/,/,/,12X,'PERSONALITY VARIABLES(ROW) BY ACTOR(COL)')",
     "Personality (row) by actor (column)", TableHeadingRule::Always, TableVariances::Actor,
     TableVariances::Personality},
    {TableKind::PersonalityPartner, "IP", "personality_by_partner",
     "(/,/,/,12X,'PERSONALITY VARIABLES(ROW) BY PARTNER(COL)')",
     "Personality (row) by partner (column)", TableHeadingRule::Always, TableVariances::Partner,
     TableVariances::Personality},
    {TableKind::SelfSelf, "SS", "self_by_self", "(/,/,12X,'SELF MEASURES BY SELF MEASURES')",
     "Self by self", TableHeadingRule::MultivariateUnlessSingle, TableVariances::Self,
     TableVariances::Self},
    {TableKind::SelfActor, "SA", "self_by_actor",
     "(/,/,/,12X,'SELF MEASURE(ROW) BY ACTOR(COLUMN)')", "Self (row) by actor (column)",
     TableHeadingRule::Multivariate, TableVariances::Actor, TableVariances::Self},
    {TableKind::SelfPartner, "SP", "self_by_partner",
     "(/,/,/,12X,'SELF MEASURE(ROW) BY PARTNER(COLUMN)')", "Self (row) by partner (column)",
     TableHeadingRule::Multivariate, TableVariances::Partner, TableVariances::Self},
    {TableKind::PersonalitySelf, "SI", "personality_by_self",
     "(/,/,/,12X,'PERSONALITY VARIABLES(ROW) BY SELF(COL)')", "Personality (row) by self (column)",
     TableHeadingRule::Multivariate, TableVariances::Self, TableVariances::Personality},
    {TableKind::SelfSelfNetOfEffects, "S'", "self_by_self_net_of_effects", "",
     "Self by self, net of the actor and partner effects", TableHeadingRule::Never,
     TableVariances::Self, TableVariances::Self},
};

constexpr bool isTableKind(int kind) { return kind >= 1 && kind <= kTableKinds; }

// The description of kind 1..13.
constexpr const TableKindDescription& tableKind(int kind) {
  return kTableKindDescriptions[kind - 1];
}

// The code of a table kind in the construct results file; blanks for no kind.
constexpr std::string_view tableCode(int kind) {
  return isTableKind(kind) ? tableKind(kind).code : std::string_view("  ");
}

// The name of a table kind in the results; "unknown" for no kind.
constexpr std::string_view tableKindName(int kind) {
  return isTableKind(kind) ? tableKind(kind).name : std::string_view("unknown");
}

// The rows are personality variables.
constexpr bool personalityRows(int kind) {
  return kind == TableKind::PersonalityPersonality || kind == TableKind::PersonalityActor ||
         kind == TableKind::PersonalityPartner || kind == TableKind::PersonalitySelf;
}

}  // namespace kolvan
