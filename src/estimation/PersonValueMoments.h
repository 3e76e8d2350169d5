#pragma once
// Means and covariances of person-level values (self ratings, personality
// values) that some persons of a group lack: each over the persons who have
// every value it needs (pairwise), in double precision. For values every person
// has they are the usual mean and covariance (divisor n - 1).
#include <optional>
#include <vector>

namespace kolvan {

// One value per person of a group; empty where the person lacks it.
using PersonColumn = std::vector<std::optional<double>>;

// The mean over the persons who have a value; empty when nobody has one.
std::optional<double> meanOfPresent(const PersonColumn& values);

// The covariance of x and y over the persons who have both, about their means
// over those persons, divided by their count less 1; empty for fewer than two
// such persons. The columns must be of the same length.
std::optional<double> pairwiseCovariance(const PersonColumn& x, const PersonColumn& y);

}  // namespace kolvan
