/*
 * Maps a component's name in the results to its listing label and page words by a scan of a
 * constant table.
 */
#include "report/ComponentNames.h"

namespace kolvan {

namespace {

// Each row gives name, listingLabel and words in the order of the struct's fields. The labels stay
// within 22 characters, the width of the label column in the pooled tests' table; the longest,
// RELATIONSHIP VARIANCE, has 21.
constexpr ComponentTestName kComponentTestNames[] = {
    {"actor_variance", "ACTOR VARIANCE", "Actor variance"},
    {"partner_variance", "PARTNER VARIANCE", "Partner variance"},
    {"relationship_variance", "RELATIONSHIP VARIANCE", "Relationship variance"},
    {"actor_partner_covariance", "ACTOR-PARTNER", "Actor-partner covariance"},
    {"relationship_covariance", "RELATIONSHIP COV", "Relationship covariance"},
    {"actor_actor_covariance", "ACTOR-ACTOR", "Actor-actor covariance"},
    {"partner_partner_covariance", "PARTNER-PARTNER", "Partner-partner covariance"},
    {"partner_actor_covariance", "PARTNER-ACTOR", "Partner-actor covariance"},
    {"intrapersonal_relationship_covariance", "INTRAPERSONAL REL",
     "Intrapersonal relationship covariance"},
    {"interpersonal_relationship_covariance", "INTERPERSONAL REL",
     "Interpersonal relationship covariance"},
    {"actor_partner_correlation", "ACTOR-PARTNER COR", "Actor-partner correlation"},
    {"relationship_correlation", "RELATIONSHIP COR", "Relationship correlation"},
    {"actor_actor_correlation", "ACTOR-ACTOR COR", "Actor-actor correlation"},
    {"partner_partner_correlation", "PARTNER-PARTNER COR", "Partner-partner correlation"},
    {"partner_actor_correlation", "PARTNER-ACTOR COR", "Partner-actor correlation"},
    {"intrapersonal_relationship_correlation", "INTRAPERSONAL COR",
     "Intrapersonal relationship correlation"},
    {"interpersonal_relationship_correlation", "INTERPERSONAL COR",
     "Interpersonal relationship correlation"},
    {"stable_actor_variance", "STABLE ACTOR VAR", "Stable actor variance"},
    {"stable_partner_variance", "STABLE PARTNER VAR", "Stable partner variance"},
    {"stable_relationship_variance", "STABLE REL VARIANCE", "Stable relationship variance"},
    {"stable_relationship_covariance", "STABLE REL COV", "Stable relationship covariance"},
};

}  // namespace

ComponentTestName componentTestName(std::string_view component) {
  // The comparison is exact, case included: actor_variance gives ACTOR VARIANCE and Actor
  // variance, while Actor_Variance falls through to the return below.
  for (const ComponentTestName& names : kComponentTestNames)
    if (names.name == component) return names;
  // These views refer to the caller's characters, unlike those of the table, which last for the
  // whole program; the result must not outlive the text behind component.
  return {component, component, component};
}

}  // namespace kolvan
