#pragma once
// The best linear unbiased predictions of each person's effects under the likelihood model, for
// given components: E[(a(i), b(i)) | y] = G Z'P y, with Z the actor and partner incidence of the
// observed ratings, G the person covariance and P the restricted projection (one fixed mean per
// group and variable). Double precision throughout.
//
// Henderson's equations give them without V = Z G Z' + R: with G = L L' (L over the directions
// of G with a positive eigenvalue) and W = [X, Z (I (x) L)],
//   (W'R^-1 W + diag(0, I)) [mu; v] = W'R^-1 y,   (a(i), b(i)) = L v(i),
// a system of the means and the persons' effects (variables + n r unknowns, r <= 2 x variables),
// summed over the dyads (R is block-diagonal over them). An effect whose variance is 0 is
// predicted as 0.
#include <array>
#include <vector>

#include "estimation/RemlModel.h"

namespace kolvan {

// Per person (1..persons, in order) the predicted effects (a1, b1, a2, b2); with one variable
// only the first two are used.
using RemlPersonEffects = std::array<double, 4>;

// The predictions of one group's persons with the components given (rows and columns of the
// covariances as in RemlFitResult). Throws RemlError when the relationship covariance is not
// positive definite, the person covariance is not positive semidefinite, or the equations are
// singular (a group without a rating of a variable).
std::vector<RemlPersonEffects> predictPersonEffects(const RemlGroupData& group, int variables,
                                                    const RemlCovarianceMatrix& personCovariance,
                                                    const RemlCovarianceMatrix& relationship);

}  // namespace kolvan
