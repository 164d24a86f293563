#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "study/group_draw.h"

namespace {

// Three parts: nodes 0-1, nodes 2-5 and nodes 6-15.
const std::vector<int> partOfNode{0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
const GroupDraw threeParts(partOfNode, 3);

TEST(GroupDraw, SameSeedSizeAndNumberSameGroupAndOthersDiffer)
{
    EXPECT_EQ(threeParts.largestPart(), 10);
    std::set<std::vector<int>> groups;
    for (int group = 1; group <= 50; ++group) {
        std::mt19937_64 first = groupGenerator(42, 4, group);
        std::mt19937_64 again = groupGenerator(42, 4, group);
        const std::vector<int> members = threeParts.draw(4, first);
        EXPECT_EQ(threeParts.draw(4, again), members);
        groups.insert(members);
    }
    EXPECT_GT(groups.size(), 45u);
    std::mt19937_64 otherSeed = groupGenerator(43, 4, 1);
    std::mt19937_64 otherSize = groupGenerator(42, 5, 1);
    std::mt19937_64 same = groupGenerator(42, 4, 1);
    const std::uint64_t value = same();
    EXPECT_NE(otherSeed(), value);
    EXPECT_NE(otherSize(), value);
}

// Size 3 leaves out the part of two nodes; the others are chosen by their
// size (4 : 10), and within a part every node is equally likely. Fixed
// seeds, so the counts are the same on every run; the bounds are five
// standard deviations wide.
TEST(GroupDraw, PartsBySizeMembersUniformAndDistinct)
{
    constexpr int groups = 14000;
    std::map<int, int> byPart;
    std::vector<int> byNode(partOfNode.size(), 0);
    for (int group = 1; group <= groups; ++group) {
        std::mt19937_64 generator = groupGenerator(7, 3, group);
        const std::vector<int> members = threeParts.draw(3, generator);
        ASSERT_EQ(members.size(), 3u);
        EXPECT_EQ(std::set<int>(members.begin(), members.end()).size(), 3u);
        for (int m : members) {
            EXPECT_EQ(partOfNode[m], partOfNode[members[0]]);
            ++byNode[m];
        }
        ++byPart[partOfNode[members[0]]];
    }
    EXPECT_EQ(byPart[0], 0);
    EXPECT_NEAR(byPart[1], 4000, 5 * 53.5);
    EXPECT_NEAR(byPart[2], 10000, 5 * 53.5);
    for (int v = 2; v < 6; ++v)  // 3 of 4 nodes of part 1 in each of its groups
        EXPECT_NEAR(byNode[v] / 3.0, byPart[1] / 4.0, 80) << v;
    for (int v = 6; v < 16; ++v)  // 3 of 10 nodes of part 2
        EXPECT_NEAR(byNode[v], byPart[2] * 0.3, 230) << v;
}

TEST(GroupDraw, WholePartAndSizesNoPartHolds)
{
    std::mt19937_64 generator = groupGenerator(1, 10, 1);
    std::vector<int> whole = threeParts.draw(10, generator);
    std::sort(whole.begin(), whole.end());
    EXPECT_EQ(whole, (std::vector<int>{6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_THROW(threeParts.draw(11, generator), std::invalid_argument);
    EXPECT_THROW(threeParts.draw(0, generator), std::invalid_argument);
}

// The groups of a seed are fixed: these are the bundled network's (one part
// of 14 nodes) for seed 1, the same from every compiler and standard library
// (the Windows build runs this test too).
TEST(GroupDraw, SeedOneDrawsTheseGroupsEverywhere)
{
    const GroupDraw onePart(std::vector<int>(14, 0), 1);
    struct Pinned {
        int size;
        int group;
        std::vector<int> members;
    };
    const std::vector<Pinned> pinned{
        {6, 1, {10, 0, 6, 13, 2, 9}},
        {6, 2, {5, 0, 10, 9, 13, 12}},
        {6, 1000, {10, 0, 7, 8, 6, 4}},
        {11, 1, {0, 9, 12, 1, 2, 4, 8, 13, 5, 7, 10}},
        {11, 1000, {13, 9, 5, 8, 6, 2, 0, 12, 3, 10, 7}},
    };
    for (const Pinned& p : pinned) {
        std::mt19937_64 generator = groupGenerator(1, p.size, p.group);
        EXPECT_EQ(onePart.draw(p.size, generator), p.members) << "size " << p.size << ", group " << p.group;
    }
}

TEST(UniformBelow, StaysBelowItsBoundAndReachesEveryValue)
{
    std::mt19937_64 generator(5);
    for (std::uint64_t bound : {1ull, 2ull, 3ull, 7ull, 1000ull, (1ull << 63) + 1}) {
        std::set<std::uint64_t> seen;
        for (int i = 0; i < 2000; ++i) {
            const std::uint64_t value = uniformBelow(generator, bound);
            ASSERT_LT(value, bound);
            seen.insert(value);
        }
        if (bound <= 7) {
            EXPECT_EQ(seen.size(), bound);
        }
    }
}

}  // namespace
