#pragma once
// The value axis of a chart: a range widened to round tick values, and the linear
// map from values to drawing coordinates.
#include <vector>

namespace kolvan::page {

struct AxisTicks {
  double low = 0.0;
  double high = 1.0;
  std::vector<double> values;
  int decimals = 0;  // enough to tell the tick labels apart
};

// About `wantedCount` round ticks (steps of 1, 2, 2.5 or 5 times a power of ten)
// covering low..high. Values that are not finite are left out; an empty or
// single-valued range is widened around its value.
AxisTicks roundTicks(double low, double high, int wantedCount);

struct LinearScale {
  double valueLow = 0.0;
  double valueHigh = 1.0;
  double positionLow = 0.0;
  double positionHigh = 1.0;

  double positionOf(double value) const;
};

}  // namespace kolvan::page
