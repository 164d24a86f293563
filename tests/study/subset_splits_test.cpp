// forEachSplit: every split of a subset into two nonempty parts once, the
// lowest member on the visited side, and no more visits after a true.

#include <gtest/gtest.h>

#include <bit>
#include <set>

#include "study/subset_splits.h"

namespace {

TEST(SubsetSplits, EverySplitOnceWithTheLowestMemberOnTheVisitedSide)
{
    for (const unsigned subset : {0b11u, 0b101u, 0b1011u, 0b110110u, 0b1111111u}) {
        std::set<unsigned> sides;
        int visits = 0;
        EXPECT_FALSE(forEachSplit(subset, [&](unsigned side) {
            ++visits;
            EXPECT_EQ(side & ~subset, 0u) << side;
            EXPECT_NE(side, subset);
            EXPECT_NE(side & subset & (~subset + 1), 0u) << side;
            sides.insert(side);
            return false;
        }));
        const int members = std::popcount(subset);
        EXPECT_EQ(visits, (1 << (members - 1)) - 1) << subset;
        EXPECT_EQ(static_cast<int>(sides.size()), visits) << subset;
    }
    int visits = 0;
    EXPECT_TRUE(forEachSplit(0b1111u, [&](unsigned) { return ++visits == 3; }));
    EXPECT_EQ(visits, 3);
}

}  // namespace
