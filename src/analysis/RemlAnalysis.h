#pragma once
// The restricted maximum likelihood estimates of a table run (--estimator reml) from the observed
// ratings, without imputation. For each dyadic variable, and with pairs for each two of them,
// a group keeps every person who gives and receives at least one observed rating (of the
// variable, or of either variable of the pair; a person whose only ratings involve persons left
// out is left out too). Every kept group has its own fit and takes part in the pooled fit (the
// components common to the groups, a mean of its own). A group's own fit that fails leaves the
// group without estimates of its own, with the reason; a group with fewer than two persons or
// without a rating of a variable is left out of the fits, with the reason. A pooled fit that
// fails throws RemlAnalysisError.
//
// One variable: its five components with their standard errors and tests, and the actor-partner
// and relationship correlations. A pair: the six covariances between its variables and their
// correlations, Wald tested (the pair's own variances come from the fits of each variable).
#include <stdexcept>

#include "model/ObservedStudy.h"
#include "model/RemlResults.h"

namespace kolvan {

struct RemlAnalysisError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct RemlRequest {
  bool pairs = false;  // the cross covariances of every two variables
  int threads = 1;     // the estimates do not depend on it
};

RemlResults estimateReml(const ObservedStudy& observed, const RemlRequest& request);

}  // namespace kolvan
