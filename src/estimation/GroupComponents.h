#pragma once
#include "numeric/Arrays.h"

namespace kolvan {

// The five component kinds, in the order the pooled sums and the jackknife use.
enum ComponentKind { kActor = 0, kPartner = 1, kActorPartner = 2, kRelIntra = 3, kRelInter = 4 };
inline constexpr int kComponentKinds = 5;

// Variance and covariance components of the current group. actorActor,
// partnerPartner, relIntra and relInter are filled in their lower triangle
// (row >= column); actorPartner in full.
struct GroupComponents {
  Matrix20 actorActor{};
  Matrix20 partnerPartner{};
  Matrix20 actorPartner{};
  Matrix20 relIntra{};
  Matrix20 relInter{};
  // jackknife t values, indexed by ComponentKind
  std::array<Matrix20, kComponentKinds> jackknifeT{};

  Matrix20& component(int kind) {
    switch (kind) {
      case kActor: return actorActor;
      case kPartner: return partnerPartner;
      case kActorPartner: return actorPartner;
      case kRelIntra: return relIntra;
      default: return relInter;
    }
  }
};

}  // namespace kolvan
