/*
 * Checks quantile on sorted samples against values worked out by hand, and that an empty sample is
 * refused.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "study/quantiles.h"

namespace {

TEST(Quantile, InterpolatesBetweenOrderStatistics)
{
    struct Case {
        std::vector<double> sorted;
        double p;
        double expected;
    };
    // The position is p * (n - 1): for p 0.75 of {1, 1, 1, 10} it is 2.25, giving 1 + 0.25 * 9 =
    // 3.25.
    const std::vector<Case> cases{
        {{5.0}, 0.0, 5.0},          {{5.0}, 0.9, 5.0},          {{1, 2, 3, 4}, 0.0, 1.0},
        {{1, 2, 3, 4}, 0.25, 1.75}, {{1, 2, 3, 4}, 0.5, 2.5},   {{1, 2, 3, 4}, 0.9, 3.7},
        {{1, 2, 3, 4}, 1.0, 4.0},   {{1, 2, 3, 4, 5}, 0.5, 3.0}, {{1, 1, 1, 10}, 0.75, 3.25},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(quantile(c.sorted, c.p), c.expected) << "p " << c.p << " of " << c.sorted.size();
    EXPECT_THROW(quantile(std::vector<double>{}, 0.5), std::invalid_argument);
}

}  // namespace
