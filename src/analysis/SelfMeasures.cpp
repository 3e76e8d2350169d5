#include "analysis/SelfMeasures.h"

#include <cmath>
#include <optional>
#include <string_view>

#include "analysis/PersonValueColumns.h"
#include "analysis/ResultRecords.h"
#include "numeric/Significance.h"
#include "report/MatrixPrinting.h"

namespace kolvan {
namespace {

const Layout kNoSelfData(
    "(/,/,10X,'THERE IS NO SELF DATA IN THE FIRST GROUP',/,10X,'SELF DATA OPTION IS REVERSED')");
const Layout kSelfMeansHeading("(/,/,6X,'MEANS FOR THE SELF MEASURES')");

// The guards are relative to the data's own scale, so that multiplying every score by a constant
// changes no decision: a self mean counts as 0 when its square is below this fraction of the
// square of the variable's dyadic mean (or of the reverse limit), and the spread of the groups'
// self-dyadic differences counts as 0 at or below this fraction of their mean square.
constexpr double kSelfDataThreshold = 1.0e-4;
constexpr double kSpreadThreshold = 1.0e-6;

// Comparing squares ignores the sign, and the fraction of the square amounts to one hundredth of
// the size. With a dyadic mean of 5 the bound is 0.0025: a self mean of 0.06 (0.0036) reaches it
// and one of 0.04 (0.0016) does not. The test for a positive square keeps a mean of 0 from passing
// when the reference is 0 too.
bool reaches(double square, double reference) {
  return square > 0.0 && square >= kSelfDataThreshold * reference;
}

// The group's self means: running single-precision sums of divided self ratings. Where some
// persons lack a self rating, the mean over those who have one (a variable nobody rates
// himself on keeps the mean of its diagonal as read).
VariableVector selfMeansOf(const GroupContext& group) {
  VariableVector means{};
  const RoundRobinData& data = group.data;
  const double size = group.factors.size;
  for (int j = 1; j <= group.options.dyadicCount; ++j) {
    if (group.selfRatingsHaveGaps()) {
      if (const std::optional<double> mean = meanOfPresent(selfRatingColumn(group, j))) {
        means(j) = static_cast<float>(*mean);
        continue;
      }
    }
    float mean = 0.0f;
    for (int i = 1; i <= data.persons; ++i) mean += double(data.scores(i, i, j)) / size;
    means(j) = mean;
  }
  return means;
}

// The self covariances of a group whose persons lack some self ratings, each over the persons
// with both ratings.
void pairwiseSelfCovariances(const GroupContext& group, const IntegerVector& hasSelfData,
                             GroupSelfData& self) {
  for (int j = 1; j <= group.options.dyadicCount; ++j)
    for (int k = 1; k <= j; ++k) {
      if (hasSelfData(j) == 0 || hasSelfData(k) == 0) continue;
      self.selfCovariance(j, k) = storedMoment(
          pairwiseCovariance(selfRatingColumn(group, j), selfRatingColumn(group, k)));
    }
}

// The covariances of the self ratings with the effects and with the personality values, each
// over the persons who have the values it needs; added to the pooled sums as a complete
// group's are.
void pairwiseSelfEffects(const GroupContext& group, const IntegerVector& hasSelfData,
                         GroupSelfData& self, GroupPersonalityData& personality,
                         PooledSums& pooled) {
  const int v = group.options.dyadicCount;
  const int p = group.options.personalityCount;
  const int n = group.data.persons;
  const double W = group.factors.dfWeight;
  for (int j = 1; j <= v; ++j) {
    if (hasSelfData(j) == 0) continue;
    const PersonColumn selfRatings = selfRatingColumn(group, j);
    for (int k = 1; k <= v; ++k) {
      const float actor = storedMoment(
          pairwiseCovariance(selfRatings, effectColumn(group.effects.actorEffects, n, k)));
      const float partner = storedMoment(
          pairwiseCovariance(selfRatings, effectColumn(group.effects.partnerEffects, n, k)));
      self.selfActorCovariance(j, k) = actor;
      self.selfPartnerCovariance(j, k) = partner;
      pooled.selfActorCov(j, k) += actor / W;
      pooled.selfPartnerCov(j, k) += partner / W;
    }
  }
  if (p == 0) return;
  for (int q = 1; q <= p; ++q)
    for (int j = 1; j <= v; ++j) personality.personalitySelfCovariance(q, j) = 0.0f;
  for (int j = 1; j <= v; ++j) {
    if (hasSelfData(j) == 0) continue;
    const PersonColumn selfRatings = selfRatingColumn(group, j);
    for (int q = 1; q <= p; ++q) {
      const float covariance =
          storedMoment(pairwiseCovariance(personalityColumn(group, q), selfRatings));
      personality.personalitySelfCovariance(q, j) = covariance;
      pooled.personalitySelfCov(q, j) += covariance / W;
    }
  }
}

}  // namespace

// A variable has self data when its first-group self mean is away from 0 and,
// for a reversed variable, also away from the reverse limit (a self rating
// read as 0 is held as the limit).
SelfDataState decideSelfData(const GroupContext& firstGroup) {
  SelfDataState self;
  if (!firstGroup.options.selfMeasures) return self;
  const SetupTables& tables = firstGroup.tables;
  const VariableVector selfMeans = selfMeansOf(firstGroup);
  int flagged = 0;
  for (int j = 1; j <= firstGroup.options.dyadicCount; ++j) {
    const double mean = selfMeans(j);
    const double dyadicMean = firstGroup.data.groupMeans(j);
    if (!reaches(mean * mean, dyadicMean * dyadicMean)) continue;
    if (firstGroup.options.reverseCard && tables.reverseFlags(j) == 1) {
      const double offset = mean - tables.reverseLimit;
      const double limit = tables.reverseLimit;
      if (!reaches(offset * offset, limit * limit)) continue;
    }
    self.hasSelfData(j) = 1;
    ++flagged;
  }
  self.enabled = flagged > 0;
  self.firstGroupHasNone = flagged == 0;
  return self;
}

GroupSelfData groupSelfMeans(Printer& out, const GroupContext& group, const SelfDataState& state,
                             SelfMeanShares& shares) {
  GroupSelfData self;
  shares.means = shares.covariances = false;
  const bool firstGroup = group.groupNumber == 1;
  const bool switchedOffHere = firstGroup && state.firstGroupHasNone;
  if (!state.enabled && !switchedOffHere) return self;
  const ProblemOptions& options = group.options;
  const SetupTables& tables = group.tables;
  const RoundRobinData& data = group.data;
  const GroupSizeFactors& factors = group.factors;
  const IntegerVector& hasSelfData = state.hasSelfData;
  const int v = options.dyadicCount;
  const int n = data.persons;
  const double sizeLess1 = factors.sizeLess1;
  const auto X = [&data](int i, int j) { return double(data.scores(i, i, j)); };

  self.selfMean = selfMeansOf(group);
  shares.means = true;
  shares.selfMeans = self.selfMean;
  shares.dyadicMeans = data.groupMeans;

  // A reversed variable without self data holds the limit minus 0 on its
  // diagonal; this brings its mean back to 0.
  if (options.reverseCard) {
    for (int j = 1; j <= v; ++j) {
      if (hasSelfData(j) != 1 && tables.reverseFlags(j) != 0) {
        self.selfMean(j) = float(double(tables.reverseLimit) - self.selfMean(j));
      }
    }
  }

  if (switchedOffHere) {
    out.print(kNoSelfData);
    return self;
  }

  if (group.groupDetail) {
    out.print(kSelfMeansHeading);
    printLabelledVector(out, self.selfMean, tables.dyadicNames, v);
  }

  if (group.selfRatingsHaveGaps()) {
    pairwiseSelfCovariances(group, hasSelfData, self);
    shares.covariances = true;
    return self;
  }
  for (int j = 1; j <= v; ++j) {
    for (int k = 1; k <= j; ++k) {
      if (hasSelfData(j) == 0 || hasSelfData(k) == 0) continue;
      const double meanJ = self.selfMean(j);
      const double meanK = self.selfMean(k);
      float covariance = 0.0f;
      for (int i = 1; i <= n; ++i) covariance += (X(i, k) - meanK) * (X(i, j) - meanJ) / sizeLess1;
      self.selfCovariance(j, k) = covariance;
    }
  }
  shares.covariances = true;
  return self;
}

// Pools the means from the shares, not those in selfData, which may have been turned back from the
// reverse limit. The flags in state must be the ones the covariances were computed with.
void poolSelfMeans(const GroupContext& group, const SelfDataState& state,
                   const GroupSelfData& selfData, const SelfMeanShares& shares,
                   PooledSums& pooled) {
  if (!shares.means) return;
  const GroupSizeFactors& factors = group.factors;
  const int v = group.options.dyadicCount;
  const double size = factors.size;
  for (int j = 1; j <= v; ++j) {
    // The weights are divisors: a larger sizeWeight gives the group a smaller part in the pooled
    // mean.
    pooled.selfMeans(j) += shares.selfMeans(j) / double(factors.sizeWeight);
    const double difference = double(shares.selfMeans(j)) - shares.dyadicMeans(j);
    // Weighted by the group's size without dividing by the total; printSelfDyadicTest divides by
    // the number of subjects.
    pooled.selfDyadicSquares(j) += difference * difference * size;
  }
  if (!shares.covariances) return;
  const IntegerVector& hasSelfData = state.hasSelfData;
  for (int j = 1; j <= v; ++j) {
    for (int k = 1; k <= j; ++k) {
      if (hasSelfData(j) == 0 || hasSelfData(k) == 0) continue;
      pooled.selfCov(j, k) += selfData.selfCovariance(j, k) / double(factors.dfWeight);
    }
  }
}

GroupSelfData groupSelfMeans(Printer& out, const GroupContext& group, const SelfDataState& state,
                             PooledSums& pooled) {
  SelfMeanShares shares;
  const GroupSelfData self = groupSelfMeans(out, group, state, shares);
  poolSelfMeans(group, state, self, shares, pooled);
  return self;
}

void groupSelfEffects(const GroupContext& group, const SelfDataState& state, GroupSelfData& self,
                      GroupPersonalityData& personality, PooledSums& pooled) {
  if (!state.enabled) return;
  const IntegerVector& hasSelfData = state.hasSelfData;
  if (group.selfRatingsHaveGaps() || group.personalityHasGaps())
    return pairwiseSelfEffects(group, hasSelfData, self, personality, pooled);
  const RoundRobinData& data = group.data;
  const GroupEffects& effects = group.effects;
  const int v = group.options.dyadicCount;
  const int p = group.options.personalityCount;
  const int n = data.persons;
  const double sizeLess1 = group.factors.sizeLess1;
  const double W = group.factors.dfWeight;
  const auto X = [&data](int i, int j) { return double(data.scores(i, i, j)); };

  // The self rating enters without its mean removed: the effects sum to 0.
  for (int j = 1; j <= v; ++j) {
    if (hasSelfData(j) == 0) continue;
    for (int k = 1; k <= v; ++k) {
      float actor = 0.0f;
      float partner = 0.0f;
      for (int i = 1; i <= n; ++i) {
        actor += X(i, j) * effects.actorEffects(i, k) / sizeLess1;
        partner += X(i, j) * effects.partnerEffects(i, k) / sizeLess1;
      }
      self.selfActorCovariance(j, k) = actor;
      self.selfPartnerCovariance(j, k) = partner;
      pooled.selfActorCov(j, k) += actor / W;
      pooled.selfPartnerCov(j, k) += partner / W;
    }
  }

  if (p == 0) return;
  for (int q = 1; q <= p; ++q) {
    for (int j = 1; j <= v; ++j) personality.personalitySelfCovariance(q, j) = 0.0f;
  }
  for (int j = 1; j <= v; ++j) {
    if (hasSelfData(j) == 0) continue;
    const double mean = self.selfMean(j);
    for (int q = 1; q <= p; ++q) {
      float covariance = 0.0f;
      for (int i = 1; i <= n; ++i) {
        covariance += (X(i, j) - mean) * data.personality(i, q) / sizeLess1;
      }
      personality.personalitySelfCovariance(q, j) = covariance;
      pooled.personalitySelfCov(q, j) += covariance / W;
    }
  }
}

void setSelfSummary(const VariableMatrix& selfCovariance, const VariableMatrix& selfActor,
                    const VariableMatrix& selfPartner, int count, VarianceSummary& summary) {
  for (int i = 1; i <= count; ++i) {
    summary.selfVariance(i) = selfCovariance(i, i);
    summary.selfActorCovariance(i) = selfActor(i, i);
    summary.selfPartnerCovariance(i) = selfPartner(i, i);
  }
}

std::vector<SelfDyadicTestLine> selfDyadicTests(const ProblemOptions& options,
                                                const SetupTables& tables,
                                                const SelfDataState& self, const PooledSums& pooled,
                                                TestDecisions& decisions) {
  const IntegerVector& hasSelfData = self.hasSelfData;
  const int df = options.groupCount - 1;
  const double G = options.groupCountReal;
  const double N = options.subjectTotalReal;
  std::vector<SelfDyadicTestLine> lines;

  for (int j = 1; j <= options.dyadicCount; ++j) {
    if (hasSelfData(j) == 0) continue;
    TestStatistic test;
    test.degreesOfFreedom = df;
    const float d = float(double(pooled.selfMeans(j)) - pooled.dyadicMeans(j));
    if (options.groupCount > 1) {
      // Size-weighted variance of the group differences, scaled by G / (G - 1).
      const float spread =
          float((pooled.selfDyadicSquares(j) / N - double(d) * d) * G / double(float(df)));
      const double meanSquare = pooled.selfDyadicSquares(j) / N;
      if (spread > kSpreadThreshold * meanSquare && spread > 0.0f) {
        test.t = float(d * std::sqrt(G / spread));
        test.estimate = d;
        test.standardError = std::sqrt(double(spread) / G);
      } else {
        test.undefinedReason =
            "the groups' differences of the self and the dyadic mean do not vary";
      }
    } else {
      test.undefinedReason = "one group: no test across groups";
    }
    lines.push_back({j, recordName(tables.dyadicNames(j)), pooled.selfMeans(j),
                     pooled.dyadicMeans(j), decisions.decide(test)});
  }
  return lines;
}

}  // namespace kolvan
