#include "analysis/Personality.h"

#include "report/MatrixPrinting.h"

namespace kolvan {
namespace {

const Layout kPersonalityMeansHeading("(/,/,6X,'MEANS FOR THE PERSONALITY VARIABLES')");

}  // namespace

GroupPersonalityData groupPersonality(const GroupContext& group, PooledSums& pooled) {
  GroupPersonalityData personality;
  const int p = group.options.personalityCount;
  if (p == 0) return personality;
  const RoundRobinData& data = group.data;
  const GroupEffects& effects = group.effects;
  const GroupSizeFactors& factors = group.factors;
  const int v = group.options.dyadicCount;
  const int n = data.persons;
  const double size = factors.size;
  const double sizeLess1 = factors.sizeLess1;
  const double W = factors.dfWeight;
  const auto P = [&data](int i, int q) { return double(data.personality(i, q)); };

  for (int q = 1; q <= p; ++q) {
    float mean = 0.0f;
    for (int i = 1; i <= n; ++i) mean += P(i, q) / size;
    personality.personalityMean(q) = mean;
  }
  for (int q = 1; q <= p; ++q) {
    pooled.personalityMeans(q) += personality.personalityMean(q) / double(factors.sizeWeight);
  }

  for (int q = 1; q <= p; ++q) {
    const double meanQ = personality.personalityMean(q);
    for (int r = 1; r <= q; ++r) {
      const double meanR = personality.personalityMean(r);
      float covariance = 0.0f;
      for (int i = 1; i <= n; ++i) covariance += (P(i, r) - meanR) * (P(i, q) - meanQ) / sizeLess1;
      personality.personalityCovariance(q, r) = covariance;
    }
  }

  // The effects sum to 0 over the group, so no personality mean is removed.
  for (int j = 1; j <= v; ++j) {
    for (int q = 1; q <= p; ++q) {
      float actor = 0.0f;
      float partner = 0.0f;
      for (int i = 1; i <= n; ++i) {
        actor += double(effects.actorEffects(i, j)) * P(i, q) / sizeLess1;
        partner += double(effects.partnerEffects(i, j)) * P(i, q) / sizeLess1;
      }
      personality.personalityActorCovariance(q, j) = actor;
      personality.personalityPartnerCovariance(q, j) = partner;
    }
  }

  for (int q = 1; q <= p; ++q) {
    personality.personalityVariance(q) = personality.personalityCovariance(q, q);
    for (int r = 1; r <= q; ++r) {
      pooled.personalityCov(q, r) += personality.personalityCovariance(q, r) / W;
    }
    for (int j = 1; j <= v; ++j) {
      pooled.personalityActorCov(q, j) += personality.personalityActorCovariance(q, j) / W;
      pooled.personalityPartnerCov(q, j) += personality.personalityPartnerCovariance(q, j) / W;
    }
  }
  return personality;
}

void printPersonalityMeans(Printer& out, const GroupContext& group,
                           const GroupPersonalityData& personality) {
  const int p = group.options.personalityCount;
  if (p == 0 || !group.groupDetail) return;
  out.print(kPersonalityMeansHeading);
  printLabelledVector(out, personality.personalityMean, group.tables.personalityNames, p);
}

}  // namespace kolvan
