// Names numbered by first appearance, against a map as the model: many
// names through several growths of the table, names that share their first
// eight bytes or differ only in length or in a zero byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>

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
