#include "numeric/StudentT.h"

#include <boost/math/distributions/students_t.hpp>
#include <cmath>

namespace kolvan {
namespace {

// Report faults by value instead of by exception: the inputs are checked below, and a quantile
// beyond the range of double (a tiny probability with a tiny df) comes back as infinity, which is
// turned into "undefined".
using QuietPolicy = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::ignore_error>,
    boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::evaluation_error<boost::math::policies::ignore_error>>;
using Distribution = boost::math::students_t_distribution<double, QuietPolicy>;

bool validDegreesOfFreedom(double degreesOfFreedom) {
  return std::isfinite(degreesOfFreedom) && degreesOfFreedom > 0.0;
}

std::optional<double> finiteOrNothing(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> upperTailPValue(double t, double degreesOfFreedom) {
  if (!validDegreesOfFreedom(degreesOfFreedom) || !std::isfinite(t)) return std::nullopt;
  const Distribution distribution(degreesOfFreedom);
  // The complement keeps its precision far out in the upper tail, where 1 - cdf would be 0.
  return finiteOrNothing(boost::math::cdf(boost::math::complement(distribution, t)));
}

std::optional<double> twoTailedPValue(double t, double degreesOfFreedom) {
  if (!validDegreesOfFreedom(degreesOfFreedom) || !std::isfinite(t)) return std::nullopt;
  const Distribution distribution(degreesOfFreedom);
  // The distribution is symmetric: twice the tail beyond |t| (exactly 1 at t = 0).
  return finiteOrNothing(2.0 *
                         boost::math::cdf(boost::math::complement(distribution, std::fabs(t))));
}

std::optional<double> upperTailCriticalValue(double upperTailProbability, double degreesOfFreedom) {
  if (!validDegreesOfFreedom(degreesOfFreedom) || !(upperTailProbability > 0.0) ||
      !(upperTailProbability < 1.0)) {
    return std::nullopt;
  }
  const Distribution distribution(degreesOfFreedom);
  return finiteOrNothing(
      boost::math::quantile(boost::math::complement(distribution, upperTailProbability)));
}

}  // namespace kolvan
