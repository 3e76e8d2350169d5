#pragma once
// The restricted maximum likelihood estimates of a table run (--estimator reml), as the listing,
// the JSON document, the CSV files and the results page show them: every fit (each group's own
// and the pooled one, per variable and, with --multivariate, per pair of variables) and every
// component with its standard error and test.
#include <optional>
#include <string>
#include <vector>

#include "numeric/Significance.h"

namespace kolvan {

// A person of a group's fit with the observed ratings they gave and received (of the variable,
// or of either variable of a pair).
struct RemlPersonRatings {
  std::string identifier;
  std::string shownIdentifier;  // printable
  int given = 0;
  int received = 0;
  // The predictions of the person's actor and partner effects under the pooled fit's components
  // (a group's record of one variable, kept persons); empty otherwise.
  std::optional<double> actorPrediction;
  std::optional<double> partnerPrediction;
};

// One fit: a group's own or the pooled one, of one variable or a pair.
struct RemlFitRecord {
  std::optional<int> group;  // the group's number in the analysis; empty: pooled
  std::string groupIdentifier;
  std::string shownGroupIdentifier;
  std::string variable;
  std::string otherVariable;  // the second variable of a pair; empty for one variable
  int groups = 1;             // groups in the fit
  int persons = 0;
  int ratings = 0;  // observed values fitted
  // A group's own fit: its persons who give and receive a rating, and the others, left out.
  std::vector<RemlPersonRatings> personRatings;
  std::vector<RemlPersonRatings> leftOutPersons;
  // Whether the group is in the pooled fit (a group's record); false with inPooledFitReason.
  bool inPooledFit = true;
  bool fitted = false;
  std::string failure;  // why there are no estimates, when not fitted
  int iterations = 0;
  bool converged = false;
  double logLikelihood = 0.0;
};

// How a component is tested.
enum class RemlStatistic {
  LikelihoodRatio,  // actor and partner variances: against the model without the effect
  Z,                // the estimate over its standard error
  None,             // a correlation: tested through its covariance
};

struct RemlComponentRecord {
  std::optional<int> group;             // empty: pooled
  std::string component;                // actor_variance, ..., actor_partner_correlation, ...
  std::string variable;                 // the variable, or the first of a pair
  std::string otherVariable;            // the second variable of a pair; empty for one variable
  std::optional<double> estimate;       // empty: a correlation of an effect with variance 0
  std::optional<double> standardError;  // from the inverse expected information
  bool onBoundary = false;  // a variance at 0, or an effect's covariance at a variance of 0 or +-1
  RemlStatistic statistic = RemlStatistic::Z;
  std::optional<double> statisticValue;  // chi-square (likelihood ratio) or z
  std::optional<double> p;  // one-tailed for a variance (the LR's from 1/2 chi2(0) + 1/2 chi2(1))
  TestSides sides = TestSides::Two;
  bool significant = false;       // p < .05
  std::optional<double> lower95;  // estimate -+ 1.96 SE
  std::optional<double> upper95;
  std::string undefinedReason;  // why there is no test (or no estimate); empty when tested
};

// The correlation, within groups, of a person's value (a self rating or a personality variable)
// with the predictions of the person's actor or partner effects of a dyadic variable, over the
// persons who have the value: a group's, or pooled over the groups (the sums of products about
// each group's means added up), tested by t = r sqrt(df / (1 - r^2)), p two-tailed.
struct RemlPersonCorrelation {
  std::optional<int> group;  // empty: pooled
  std::string variable;      // the dyadic variable of the effects
  bool self = false;         // the variable's self rating; else the personality variable
  std::string measure;       // the personality variable's name (the dyadic variable's for self)
  bool partner = false;      // the partner effects; else the actor effects
  int persons = 0;           // with the value and a prediction (in groups of at least 2)
  int groups = 0;            // groups with at least 2 such persons
  std::optional<double> correlation;
  int degreesOfFreedom = 0;  // persons - groups - 1
  std::optional<double> t;
  std::optional<double> p;
  bool significant = false;     // p < .05
  std::string undefinedReason;  // why there is no correlation or no test
};

struct RemlResults {
  std::vector<RemlFitRecord> fits;              // per variable (groups, pooled), then pairs
  std::vector<RemlComponentRecord> components;  // in the order of the fits
  // Per variable: the self rating, then each personality variable, each with the actor and the
  // partner effects, every group's and then the pooled one.
  std::vector<RemlPersonCorrelation> personCorrelations;
};

}  // namespace kolvan
