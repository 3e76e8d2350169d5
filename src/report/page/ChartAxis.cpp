/*
 * Chooses round tick values that enclose a range and maps values linearly to drawing coordinates.
 */
#include "report/page/ChartAxis.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kolvan::page {

AxisTicks roundTicks(double low, double high, int wantedCount) {
  if (!std::isfinite(low)) low = std::isfinite(high) ? high : 0.0;
  if (!std::isfinite(high)) high = low;
  if (low > high) std::swap(low, high);
  // Far beyond any estimate, but keeps the range and its steps finite.
  low = std::clamp(low, -1e300, 1e300);
  high = std::clamp(high, -1e300, 1e300);
  // A range with almost no width would give a step of 0 and break the logarithm below; 4..4
  // becomes 2..6 and 0..0 becomes -1..1.
  if (high - low < 1e-12 * std::max(1.0, std::fabs(low))) {
    const double margin = low == 0.0 ? 1.0 : std::fabs(low) * 0.5;
    low -= margin;
    high += margin;
  }
  wantedCount = std::max(wantedCount, 2);
  const double rawStep = (high - low) / wantedCount;
  const double power = std::pow(10.0, std::floor(std::log10(rawStep)));
  constexpr std::array<double, 4> kMultipliers{1.0, 2.0, 2.5, 5.0};
  // For 0.3..9.1 with five ticks wanted, the raw step 1.76 is raised to 2 and the ticks run from 0
  // to 10.
  double step = 10.0 * power;
  for (const double multiplier : kMultipliers) {
    if (multiplier * power >= rawStep) {
      step = multiplier * power;
      break;
    }
  }
  AxisTicks ticks;
  const double firstIndex = std::floor(low / step + 1e-9);
  const double lastIndex = std::ceil(high / step - 1e-9);
  ticks.low = firstIndex * step;
  ticks.high = lastIndex * step;
  // Multiplying the index avoids the rounding drift of repeated addition.
  for (double index = firstIndex; index <= lastIndex + 0.5; index += 1.0) {
    ticks.values.push_back(index * step);
  }
  ticks.decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
  // A step of 0.25 needs two decimals, though its power of ten suggests one.
  if (std::fabs(step / power - 2.5) < 1e-9) ++ticks.decimals;
  return ticks;
}

double LinearScale::positionOf(double value) const {
  // Avoids dividing by zero when the value range is empty.
  if (valueHigh == valueLow) return positionLow;
  const double fraction = (value - valueLow) / (valueHigh - valueLow);
  return positionLow + fraction * (positionHigh - positionLow);
}

}  // namespace kolvan::page
