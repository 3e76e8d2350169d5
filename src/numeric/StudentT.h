#pragma once
// p values and critical values of Student's t distribution, in double precision.
// Every routine is undefined (empty) where the distribution is: degrees of freedom that are not
// positive or not finite, or a statistic that is not finite.
#include <optional>

namespace kolvan {

// P(T >= t) for T with the given degrees of freedom: the upper tail, for a one-tailed test that
// the quantity is positive.
std::optional<double> upperTailPValue(double t, double degreesOfFreedom);

// P(|T| >= |t|): the two-tailed p value.
std::optional<double> twoTailedPValue(double t, double degreesOfFreedom);

// The t with P(T >= t) = upperTailProbability, for 0 < upperTailProbability < 1 (empty
// otherwise). A 95% interval uses upperTailProbability 0.025: estimate +- t * standard error.
std::optional<double> upperTailCriticalValue(double upperTailProbability, double degreesOfFreedom);

}  // namespace kolvan
