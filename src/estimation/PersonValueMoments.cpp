#include "estimation/PersonValueMoments.h"

#include <cassert>
#include <cstddef>

namespace kolvan {

std::optional<double> meanOfPresent(const PersonColumn& values) {
  double sum = 0.0;
  int count = 0;
  for (const std::optional<double>& value : values) {
    if (!value) continue;
    sum += *value;
    ++count;
  }
  if (count == 0) return std::nullopt;
  return sum / count;
}

std::optional<double> pairwiseCovariance(const PersonColumn& x, const PersonColumn& y) {
  assert(x.size() == y.size());
  // Two passes: the means over the persons with both values, then the products of the
  // deviations from them.
  double sumX = 0.0, sumY = 0.0;
  int count = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (!x[i] || !y[i]) continue;
    sumX += *x[i];
    sumY += *y[i];
    ++count;
  }
  if (count < 2) return std::nullopt;
  const double meanX = sumX / count, meanY = sumY / count;
  double products = 0.0;
  for (std::size_t i = 0; i < x.size(); ++i)
    if (x[i] && y[i]) products += (*x[i] - meanX) * (*y[i] - meanY);
  return products / (count - 1);
}

}  // namespace kolvan
