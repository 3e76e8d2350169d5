// The quotients of the fast moment sums against the division instruction:
// the same double, bit for bit, for every divisor a group size gives.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "estimation/MomentSums.h"

namespace kolvan {
namespace {

// n - 1, n(n - 1) - 1, n - 2 and (n - 1)(n - 2) - 1 for every group size.
std::vector<double> divisors() {
  std::vector<double> d;
  for (int n = 3; n <= kMaxPersons; ++n) {
    for (const int x : {n - 1, n * (n - 1) - 1, n - 2, (n - 1) * (n - 2) - 1})
      if (x >= 2) d.push_back(x);
  }
  return d;
}

std::vector<double> numerators(double d, std::mt19937_64& random) {
  std::vector<double> x = {0.0,
                           -0.0,
                           1.0,
                           -1.0,
                           d,
                           -d,
                           2 * d,
                           0.5 * d,
                           d * 0x1p-40,
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};
  // quotients at and next to powers of two
  for (int e = -60; e <= 60; e += 7) {
    const double p = std::ldexp(d, e);
    x.insert(x.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, 2 * p), -p});
  }
  // products of differences of floats, as the sums form them
  std::uniform_real_distribution<float> score(-10.0f, 10.0f);
  for (int i = 0; i < 4000; ++i) {
    const double a = double(score(random)) - double(score(random));
    const double b = double(score(random)) - double(score(random));
    x.push_back(a * b);
  }
  // any double of moderate exponent
  std::uniform_int_distribution<std::uint64_t> mantissa(0, (std::uint64_t(1) << 52) - 1);
  std::uniform_int_distribution<int> exponent(-300, 300);
  for (int i = 0; i < 4000; ++i) {
    const std::uint64_t bits = (std::uint64_t(exponent(random) + 1023) << 52) | mantissa(random);
    x.push_back((i % 2 ? -1.0 : 1.0) * std::bit_cast<double>(bits));
  }
  return x;
}

TEST(MomentQuotients, EqualTheDivisionForEveryDivisor) {
  std::mt19937_64 random(9);
  for (const double d : divisors()) {
    const std::vector<double> x = numerators(d, random);
    std::vector<double> q(x.size());
    quotients(x, d, q);
    for (std::size_t i = 0; i < x.size(); ++i) {
      const double expected = x[i] / d;
      if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(q[i]));
        continue;
      }
      ASSERT_EQ(std::bit_cast<std::uint64_t>(q[i]), std::bit_cast<std::uint64_t>(expected))
          << x[i] << " / " << d;
    }
  }
}

}  // namespace
}  // namespace kolvan
