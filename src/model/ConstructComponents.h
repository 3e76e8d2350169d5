#pragma once
// The construct-level values a report's matrix tables compute for its construct partitioning.
#include "model/TableKind.h"
#include "model/VarianceSummary.h"
#include "numeric/FixedArrays.h"

namespace kolvan {

// Per construct, the stable and the unstable value of each quantity of the
// variance tables, and per personality variable its variance. Each matrix
// table overwrites the values of its own kind.
struct ConstructComponents {
  VarianceSummary stable;
  VarianceSummary unstable;
  VariableVector personalityVariance{};
};

// The array of a summary that a table kind's construct-level diagonal goes
// to; nullptr for the kinds whose diagonal is not kept (6-8, 12, 13).
inline VariableVector* diagonalOfKind(VarianceSummary& summary, int kind) {
  switch (kind) {
    case TableKind::ActorActor: return &summary.actorVariance;
    case TableKind::PartnerPartner: return &summary.partnerVariance;
    case TableKind::ActorPartner: return &summary.actorPartnerCovariance;
    case TableKind::Relationship: return &summary.relationshipVariance;
    case TableKind::DyadicReciprocity: return &summary.relationshipCovariance;
    case TableKind::SelfSelf: return &summary.selfVariance;
    case TableKind::SelfActor: return &summary.selfActorCovariance;
    case TableKind::SelfPartner: return &summary.selfPartnerCovariance;
    default: return nullptr;
  }
}

}  // namespace kolvan
