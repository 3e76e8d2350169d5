#pragma once
// Restricted maximum likelihood fits of round-robin groups (the model in RemlModel.h).
//
// ell(theta) = -1/2 sum_k [log|V_k| + log|X_k'V_k^-1 X_k| + r_k'V_k^-1 r_k], r_k the residuals
// from the generalised least squares means. Fitted by average-information scoring with the
// analytic score, from the moment estimates moved into the admissible region: the person
// covariance stays positive semidefinite, the relationship covariance positive definite, so that
// every V_k is positive definite. An effect whose variance reaches 0 leaves the model with its
// covariances; it comes back when the score of its variance asks for it, or when the scores of
// its covariances with the effects in the model do (then on the edge, as a combination of
// them). A fit that ends at or near the edge where the person covariance is singular with
// positive variances (a correlation of +-1) goes on in the entries of its Cholesky factor;
// components on that edge are marked on the boundary and get no standard errors. Stops when an
// accepted step changes ell by less than tolerance times the number of ratings (a relative
// change that does not depend on the unit of the scores), or when the next step promises less
// than that, or fails after iterationLimit steps. Standard errors come from the inverse
// expected information (1/2 tr(P V_r P V_s)) at the estimate.
//
// Every group costs O(|O_k| + (n_k r)^3) a step, r the number of person effects (2 or 4):
// V_k = Z G Z' + R is never formed; the Woodbury identity works in the person space.
#include <vector>

#include "estimation/RemlModel.h"

namespace kolvan {

// The components common to all groups, one mean per group and variable. Throws RemlError.
RemlFitResult fitRemlPooled(const std::vector<RemlGroupData>& groups, int variables,
                            const RemlOptions& options = {});

// One group's own fit. Throws RemlError.
RemlFitResult fitRemlGroup(const RemlGroupData& group, int variables,
                           const RemlOptions& options = {});

// The pooled fit and every group's own fit; a group whose own fit fails keeps the message
// (prefixed with its number) in place of its fit. Throws RemlError when the pooled fit fails.
RemlStudyFit fitRemlStudy(const std::vector<RemlGroupData>& groups, int variables,
                          const RemlOptions& options = {});

}  // namespace kolvan
