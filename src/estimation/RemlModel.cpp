/*
 * Labels component kinds for messages, separates variances from covariances, and looks up one
 * component's estimate in a finished fit, using the label in the error when the lookup fails.
 */
#include "estimation/RemlModel.h"

namespace kolvan {

const char* remlComponentName(RemlComponentKind kind) {
  switch (kind) {
    case RemlComponentKind::ActorVariance: return "actor variance";
    case RemlComponentKind::PartnerVariance: return "partner variance";
    case RemlComponentKind::ActorPartnerCovariance: return "actor-partner covariance";
    case RemlComponentKind::RelationshipVariance: return "relationship variance";
    case RemlComponentKind::ReciprocityCovariance: return "reciprocity covariance";
    case RemlComponentKind::ActorActorCovariance: return "actor-actor covariance";
    case RemlComponentKind::PartnerPartnerCovariance: return "partner-partner covariance";
    case RemlComponentKind::CrossActorPartnerCovariance: return "actor-partner cross covariance";
    case RemlComponentKind::PartnerActorCovariance: return "partner-actor covariance";
    case RemlComponentKind::IntrapersonalCovariance: return "intrapersonal relationship covariance";
    case RemlComponentKind::InterpersonalCovariance: return "interpersonal relationship covariance";
  }
  // Reached only by a value that is no enumerator, such as one cast from an integer.
  return "component";
}

bool isRemlVariance(RemlComponentKind kind) {
  return kind == RemlComponentKind::ActorVariance || kind == RemlComponentKind::PartnerVariance ||
         kind == RemlComponentKind::RelationshipVariance;
}

// A linear search in which both keys must match: cross covariances carry variable 0, so asking for
// one with the default variable 1 throws. The reference points into components and lasts only as
// long as that vector is unchanged.
const RemlComponentEstimate& RemlFitResult::component(RemlComponentKind kind, int variable) const {
  for (const RemlComponentEstimate& estimate : components)
    if (estimate.kind == kind && estimate.variable == variable) return estimate;
  throw RemlError(std::string("no ") + remlComponentName(kind) + " in this fit");
}

}  // namespace kolvan
