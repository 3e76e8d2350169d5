// Pairwise means and covariances of person-level values with gaps; expected values by hand.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "estimation/PersonValueMoments.h"

namespace kolvan {
namespace {

constexpr std::nullopt_t gap = std::nullopt;

TEST(PersonValueMoments, EachOverThePersonsWhoHaveItsValues) {
  struct Case {
    const char* name;
    PersonColumn x, y;
    std::optional<double> mean;        // of x
    std::optional<double> covariance;  // of x and y
  };
  const Case cases[] = {
      // complete: the usual covariance, divisor n - 1: deviations -1.5, -0.5, 0.5, 1.5 and
      // -3, -1, 1, 3 give 10 / 3
      {"complete", {1, 2, 3, 4}, {2, 4, 6, 8}, 2.5, 10.0 / 3.0},
      // persons 1 and 4 have both: (1, 2) and (4, 6) about their own means 2.5 and 4
      {"pairwise", {1, 2, gap, 4}, {2, gap, 3, 6}, 7.0 / 3.0, 6.0},
      // one person with both values: no covariance
      {"one pair", {1, gap, 5}, {gap, 2, 3}, 3.0, std::nullopt},
      {"nobody", {gap, gap}, {1, 2}, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(meanOfPresent(c.x), c.mean);
    const std::optional<double> covariance = pairwiseCovariance(c.x, c.y);
    ASSERT_EQ(covariance.has_value(), c.covariance.has_value());
    if (covariance) {
      EXPECT_DOUBLE_EQ(*covariance, *c.covariance);
    }
  }
}

}  // namespace
}  // namespace kolvan
