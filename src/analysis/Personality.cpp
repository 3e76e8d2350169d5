/*
 * Describes a group's personality variables by their means, their covariances among themselves and
 * their covariances with the actor and partner effects, then adds the group's share to the
 * problem's pooled sums. A group with gaps takes each moment over the persons who have the values;
 * a whole group is summed directly. Both routes end in the same pooling step, which reads the
 * finished group values and so has to come last. The effects must already be in the group context.
 */
#include "analysis/Personality.h"

#include <vector>

#include "analysis/PersonValueColumns.h"
#include "report/MatrixPrinting.h"

namespace kolvan {
namespace {

const Layout kPersonalityMeansHeading("(/,/,6X,'MEANS FOR THE PERSONALITY VARIABLES')");

// The group's variances from its covariances, and its share of the pooled sums: the means
// with weights n / N, the covariances with weights (n - 1) / D.
void poolPersonality(const GroupContext& group, GroupPersonalityData& personality,
                     PooledSums& pooled) {
  // The covariances must be complete on entry: the variances are copied here from their diagonal,
  // on both routes. Only the lower triangle (r <= q) is filled and pooled.
  const int p = group.options.personalityCount;
  const int v = group.options.dyadicCount;
  const double W = group.factors.dfWeight;
  for (int q = 1; q <= p; ++q) {
    // Dividing by the size weight is multiplying by n / N: for a group of 4 among 10 persons the
    // divisor is 2.5 and the mean enters with weight 0.4.
    pooled.personalityMeans(q) += personality.personalityMean(q) / double(group.factors.sizeWeight);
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
}

// The means and covariances of a group whose persons lack some personality values, each over
// the persons who have the values it needs.
void pairwisePersonality(const GroupContext& group, GroupPersonalityData& personality) {
  const int p = group.options.personalityCount;
  const int v = group.options.dyadicCount;
  const int n = group.data.persons;
  // The personality columns are built once, since each serves one mean and several covariances.
  std::vector<PersonColumn> values;
  for (int q = 1; q <= p; ++q) values.push_back(personalityColumn(group, q));
  const auto column = [&values](int q) -> const PersonColumn& {
    return values[static_cast<std::size_t>(q - 1)];
  };
  for (int q = 1; q <= p; ++q) {
    personality.personalityMean(q) = storedMoment(meanOfPresent(column(q)));
    for (int r = 1; r <= q; ++r)
      personality.personalityCovariance(q, r) =
          storedMoment(pairwiseCovariance(column(r), column(q)));
    for (int j = 1; j <= v; ++j) {
      // Here the effects go through the general pairwise covariance: over only the persons who
      // have variable q they need not sum to 0, so the shortcut of the whole group does not hold.
      personality.personalityActorCovariance(q, j) = storedMoment(
          pairwiseCovariance(effectColumn(group.effects.actorEffects, n, j), column(q)));
      personality.personalityPartnerCovariance(q, j) = storedMoment(
          pairwiseCovariance(effectColumn(group.effects.partnerEffects, n, j), column(q)));
    }
  }
}

}  // namespace

GroupPersonalityData groupPersonality(const GroupContext& group, PooledSums& pooled) {
  GroupPersonalityData personality;
  const int p = group.options.personalityCount;
  if (p == 0) return personality;
  if (group.personalityHasGaps()) {
    pairwisePersonality(group, personality);
    poolPersonality(group, personality, pooled);
    return personality;
  }
  const RoundRobinData& data = group.data;
  const GroupEffects& effects = group.effects;
  const GroupSizeFactors& factors = group.factors;
  const int v = group.options.dyadicCount;
  const int n = data.persons;
  const double size = factors.size;
  const double sizeLess1 = factors.sizeLess1;
  const auto P = [&data](int i, int q) { return double(data.personality(i, q)); };

  for (int q = 1; q <= p; ++q) {
    // The terms are formed in double but the sum is kept in single precision, so it is rounded
    // after each person. Changing the accumulator's type or the order of the sum can change the
    // last digits.
    float mean = 0.0f;
    for (int i = 1; i <= n; ++i) mean += P(i, q) / size;
    personality.personalityMean(q) = mean;
  }

  for (int q = 1; q <= p; ++q) {
    const double meanQ = personality.personalityMean(q);
    for (int r = 1; r <= q; ++r) {
      const double meanR = personality.personalityMean(r);
      float covariance = 0.0f;
      // Both means are the stored single-precision ones, so the loop over the means has to be
      // finished first. The divisor is n - 1.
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

  poolPersonality(group, personality, pooled);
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
