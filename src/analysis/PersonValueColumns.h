#pragma once
// A group's person-level values as columns for the pairwise means and
// covariances of estimation/PersonValueMoments.h: the self ratings of a
// variable, a personality variable, the actor or partner effects of a variable,
// each value empty where the person lacks it.
#include "analysis/GroupContext.h"
#include "estimation/PersonValueMoments.h"

namespace kolvan {

// The self ratings of dyadic variable j (the diagonal of the scores).
PersonColumn selfRatingColumn(const GroupContext& group, int j);

// The values of personality variable q.
PersonColumn personalityColumn(const GroupContext& group, int q);

// The effects of dyadic variable k (every person has them).
PersonColumn effectColumn(const PersonMatrix& effects, int persons, int k);

// A pairwise mean or covariance as stored: rounded to single precision; 0 where
// too few persons have the values (the table route refuses such groups).
float storedMoment(const std::optional<double>& value);

}  // namespace kolvan
