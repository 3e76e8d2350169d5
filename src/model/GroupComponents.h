#pragma once
// The variance and covariance components of one group and their jackknife t values.
#include <array>

#include "numeric/FixedArrays.h"

namespace kolvan {

// The five component kinds, in the order the pooled sums and the jackknife use.
enum ComponentKind {
  kActor = 0,
  kPartner = 1,
  kActorPartner = 2,
  kRelationship = 3,       // relationship effects in the same direction of the dyad
  kDyadicReciprocity = 4,  // relationship effects of the two directions of a dyad
};
inline constexpr int kComponentKinds = 5;

// actorActor, partnerPartner, relationship and dyadicReciprocity are filled in
// their lower triangle (row >= column); actorPartner in full: element (r, c)
// is the covariance of the actor effect on r with the partner effect on c.
struct GroupComponents {
  VariableMatrix actorActor{};
  VariableMatrix partnerPartner{};
  VariableMatrix actorPartner{};
  VariableMatrix relationship{};
  VariableMatrix dyadicReciprocity{};
  // For v = w the matrix keeps the partner-actor estimate, written last; the
  // actor-partner estimate of the same pair agrees to rounding and is kept
  // here because the test across groups sums its square.
  VariableVector diagonalActorPartner{};
  // jackknife t values, indexed by ComponentKind
  std::array<VariableMatrix, kComponentKinds> jackknifeT{};

  VariableMatrix& component(int kind) {
    switch (kind) {
      case kActor: return actorActor;
      case kPartner: return partnerPartner;
      case kActorPartner: return actorPartner;
      case kRelationship: return relationship;
      default: return dyadicReciprocity;
    }
  }
  const VariableMatrix& component(int kind) const {
    return const_cast<GroupComponents*>(this)->component(kind);
  }
};

}  // namespace kolvan
