#pragma once
// Restricted maximum likelihood for round-robin groups: what the estimator takes and what it
// gives back. Double precision throughout.
//
// Model, for group k with persons 1..n and observed ordered pairs (i, j), i != j, one variable:
//   y(i,j) = mu(k) + a(i) + b(j) + g(i,j)
// with (a(i), b(i)) normal with variances actor and partner and covariance actorPartner, the
// dyad's (g(i,j), g(j,i)) normal with variances relationship and covariance reciprocity, all
// independent otherwise; mu(k) a fixed mean per group. Two variables are fitted jointly: the
// person effects (a1, b1, a2, b2) of a person have a 4 x 4 covariance, the relationship effects
// (g1(i,j), g1(j,i), g2(i,j), g2(j,i)) of a dyad a 4 x 4 covariance that does not change when i
// and j swap places; each variable has its own mean per group.
#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kolvan {

// A fault that leaves no estimate: input that cannot be fitted (a group with too few observed
// ratings, a value that is not finite), a covariance matrix of the scores that is singular, or
// iterations that do not converge. The message says which.
struct RemlError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One observed ordered pair: the actor rates the partner. With two variables either value may
// be missing; with one variable only values[0] is read.
struct RemlRating {
  int actor = 0;    // 1..persons
  int partner = 0;  // 1..persons, not the actor
  std::array<std::optional<double>, 2> values;
};

struct RemlGroupData {
  int persons = 0;
  std::vector<RemlRating> ratings;  // each ordered pair at most once
};

// The components, in the order of the moment tables. With one variable the first five (variable
// 1); with two variables the five of variable 1, the five of variable 2, then the six cross
// covariances of variables 1 and 2.
enum class RemlComponentKind : unsigned char {
  ActorVariance,
  PartnerVariance,
  ActorPartnerCovariance,  // of a person's actor and partner effects
  RelationshipVariance,
  ReciprocityCovariance,  // of the two relationship effects of a dyad
  ActorActorCovariance,   // actor on 1 with actor on 2
  PartnerPartnerCovariance,
  CrossActorPartnerCovariance,  // actor on 1 with partner on 2
  PartnerActorCovariance,       // partner on 1 with actor on 2
  IntrapersonalCovariance,      // g1(i,j) with g2(i,j)
  InterpersonalCovariance,      // g1(i,j) with g2(j,i)
};

// "actor variance", "reciprocity covariance", ...
const char* remlComponentName(RemlComponentKind kind);

bool isRemlVariance(RemlComponentKind kind);

enum class RemlTestKind : unsigned char {
  // Actor and partner variances: the likelihood ratio against the model without the effect (its
  // variance and covariances 0), p from the mixture 1/2 chi2(q) + 1/2 chi2(q + 1), q the other
  // person effects in the model (whose covariances with it leave with it; Stram and Lee 1994):
  // 1/2 chi2(0) + 1/2 chi2(1) only where the effect is the only one.
  LikelihoodRatio,
  // The relationship variance: without it the covariance matrix of the scores is singular, so
  // there is no model to compare with; z = estimate / SE, p one-sided (that it is positive).
  OneSidedWald,
  // Covariances: z = estimate / SE, p two-sided.
  TwoSidedWald,
};

struct RemlComponentEstimate {
  RemlComponentKind kind = RemlComponentKind::ActorVariance;
  int variable = 1;  // 1 or 2; 0 for the cross covariances of variables 1 and 2
  double estimate = 0.0;
  // From the inverse expected information; empty for a component on the boundary.
  std::optional<double> standardError;
  // A variance at 0, a covariance whose effect has variance 0, or a correlation at +-1.
  bool onBoundary = false;
  RemlTestKind test = RemlTestKind::TwoSidedWald;
  std::optional<double> statistic;  // the likelihood-ratio chi-square or z
  std::optional<double> p;
  std::string undefinedReason;  // why statistic and p are empty
};

// The correlation of the two effects of a covariance component, with its delta-method SE.
struct RemlCorrelation {
  RemlComponentKind kind = RemlComponentKind::ActorPartnerCovariance;
  int variable = 1;
  std::optional<double> value;
  std::optional<double> standardError;
  std::string undefinedReason;
};

using RemlCovarianceMatrix = std::array<std::array<double, 4>, 4>;

struct RemlFitResult {
  int variables = 1;
  int groups = 0;
  int ratings = 0;     // observed values over all variables
  int iterations = 0;  // scoring steps taken
  bool converged = false;
  double logLikelihood = 0.0;  // -1/2 sum [log|V| + log|X'V^-1 X| + r'V^-1 r]
  std::vector<RemlComponentEstimate> components;
  std::vector<RemlCorrelation> correlations;  // one per covariance component, same order
  // Rows and columns (a1, b1, a2, b2) and (g1(i,j), g1(j,i), g2(i,j), g2(j,i)); with one
  // variable only the top-left 2 x 2 are used.
  RemlCovarianceMatrix personCovariance{};
  RemlCovarianceMatrix relationshipCovariance{};

  const RemlComponentEstimate& component(RemlComponentKind kind, int variable = 1) const;
};

struct RemlOptions {
  int threads = 1;
  int iterationLimit = 200;
  double tolerance = 1e-10;  // on the change of the log-likelihood, relative to the ratings
  bool likelihoodRatioTests = true;
};

// One group's own fit, or why it has none.
struct RemlGroupOutcome {
  std::optional<RemlFitResult> fit;
  std::string failure;
};

struct RemlStudyFit {
  RemlFitResult pooled;
  std::vector<RemlGroupOutcome> groups;  // in the order of the input
};

}  // namespace kolvan
