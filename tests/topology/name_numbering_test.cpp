// Names numbered by first appearance, against a map as the model: many
// names through several growths of the table, names that share their first
// eight bytes or differ only in length or in a zero byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "topology/name_numbering.h"

namespace {

TEST(NameNumbering, AgreesWithAMapThroughEveryGrowth)
{
    std::mt19937 random(7);
    std::vector<std::string> pool;
    for (int i = 0; i < 5000; ++i)
        pool.push_back(std::to_string(random() % 3000));
    for (int i = 0; i < 2000; ++i)
        pool.push_back("a-long-common-head-" + std::to_string(random() % 1000));
    for (const std::string& odd : {std::string(), std::string("\0", 1), std::string("\0\0", 2), std::string("12345678"),
                                    std::string("123456789"), std::string("12345678\0", 9)})
        pool.push_back(odd);
    std::shuffle(pool.begin(), pool.end(), random);

    NameNumbering numbering;  // starts small and grows
    std::map<std::string, int> model;
    for (const std::string& name : pool) {
        const auto [place, added] = model.emplace(name, static_cast<int>(model.size()));
        ASSERT_EQ(numbering.numberOf(name), place->second) << "name '" << name << "'";
    }
    ASSERT_EQ(numbering.names().size(), model.size());
    for (const auto& [name, number] : model)
        EXPECT_EQ(numbering.names()[static_cast<std::size_t>(number)], name);
}

TEST(NameNumbering, NamesThatShareTheirHeadAreDifferentNames)
{
    NameNumbering numbering(4);
    const std::string names[] = {"abcdefgh", "abcdefghi", "abcdefghj", "abcdefg", std::string("abcdefg\0", 8)};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(numbering.numberOf(names[i]), i);
    for (int i = 4; i >= 0; --i)
        EXPECT_EQ(numbering.numberOf(names[i]), i);
}

}  // namespace

namespace {

// Names of eight bytes whose hashes agree in their low 16 bits under an
// unkeyed hash (the little-endian bytes, mixed with the length, then the
// MurmurHash3 finalizer): built by undoing each step.
std::vector<std::string> namesCollidingWithoutAKey(std::size_t count)
{
    std::vector<std::string> names;
    for (std::uint64_t high = 1; names.size() < count; ++high) {
        std::uint64_t head = high << 16;
        head ^= head >> 33;
        head *= 0x4F74430C22A54005ull;
        head ^= head >> 33;
        head ^= 8 * 0x9E3779B97F4A7C15ull;
        std::string name(8, ' ');
        for (std::size_t i = 0; i < 8; ++i)
            name[i] = static_cast<char>(head >> (8 * i));
        names.push_back(name);
    }
    return names;
}

// The slot a name starts at in a table of 2^16 slots.
std::size_t slotOf(const NameNumbering& numbering, std::string_view name) { return numbering.hashOf(name) & 0xFFFF; }

TEST(NameNumbering, CraftedNamesSpreadOverTheTableAndAreNumberedInOrder)
{
    const std::vector<std::string> names = namesCollidingWithoutAKey(2000);
    NameNumbering numbering(names.size());
    std::map<std::size_t, int> namesPerSlot;
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(numbering.numberOf(names[i]), static_cast<int>(i));
        ++namesPerSlot[slotOf(numbering, names[i])];
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        ASSERT_EQ(numbering.numberOf(names[i]), static_cast<int>(i));
        ASSERT_EQ(numbering.find(names[i]), static_cast<int>(i));
    }
    for (const std::string& absent : std::vector<std::string>{"", "absent", std::string(8, '\0'), names[0] + "x", names[0].substr(0, 7)})
        EXPECT_EQ(numbering.find(absent), -1) << testing::PrintToString(absent);
    EXPECT_EQ(numbering.names().size(), names.size());
    int crowdedest = 0;
    for (const auto& [slot, count] : namesPerSlot)
        crowdedest = std::max(crowdedest, count);
    // 2000 names over 65 536 slots: more than 8 in one is beyond chance.
    EXPECT_LE(crowdedest, 8);
}

TEST(NameNumbering, EachTableHasItsOwnKey)
{
    const NameNumbering first;
    const NameNumbering second;
    int sameHash = 0;
    for (int i = 0; i < 64; ++i)
        sameHash += first.hashOf("n" + std::to_string(i)) == second.hashOf("n" + std::to_string(i));
    EXPECT_EQ(sameHash, 0);
}

}  // namespace
