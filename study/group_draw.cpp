/*
 * Draws reproducible random groups of nodes, each inside one connected part. The constructor sorts
 * the nodes into their parts once. A draw then takes one bounded number for the part and one per
 * member for the shuffle, all from the caller's generator, so another order of these calls would
 * give a seed other groups.
 */
#include "study/group_draw.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "topology/split_mix.h"

std::mt19937_64 groupGenerator(std::uint64_t seed, int size, int group)
{
    std::uint64_t state = splitMix64(seed);
    state = splitMix64(state ^ static_cast<std::uint64_t>(size));
    state = splitMix64(state ^ static_cast<std::uint64_t>(group));
    return std::mt19937_64(state);
}

std::uint64_t uniformBelow(std::mt19937_64& generator, std::uint64_t bound)
{
    // The largest multiple of bound that the generator's 2^64 values hold.
    const std::uint64_t rejected = (0 - bound) % bound;
    std::uint64_t value;
    // Drawing the lowest 2^64 mod bound values again leaves equally many values for each
    // remainder: for bound 10, the values 0 to 5 are drawn again.
    do {
        value = generator();
    } while (value < rejected);
    return value % bound;
}

GroupDraw::GroupDraw(const std::vector<int>& part, int partCount) : partNodes(partCount)
{
    for (int v = 0; v < static_cast<int>(part.size()); ++v)
        partNodes[part[v]].push_back(v);
    for (const std::vector<int>& nodes : partNodes)
        largest = std::max(largest, static_cast<int>(nodes.size()));
}

std::vector<int> GroupDraw::draw(int size, std::mt19937_64& generator) const
{
    if (size < 1 || size > largest)
        throw std::invalid_argument("no connected part holds a group of " + std::to_string(size) + " nodes");
    std::uint64_t eligible = 0;
    for (const std::vector<int>& nodes : partNodes)
        if (static_cast<int>(nodes.size()) >= size)
            eligible += nodes.size();
    std::uint64_t pick = uniformBelow(generator, eligible);
    const std::vector<int>* chosen = nullptr;
    for (const std::vector<int>& nodes : partNodes) {
        if (static_cast<int>(nodes.size()) < size)
            continue;
        // For size 3 and parts of 5, 2 and 4 nodes, eligible is 9: pick 6 passes the first part,
        // skips the second and falls in the third.
        if (pick < nodes.size()) {
            chosen = &nodes;
            break;
        }
        pick -= nodes.size();
    }

    // The first `size` steps of a Fisher-Yates shuffle of the part.
    std::vector<int> pool = *chosen;
    for (int i = 0; i < size; ++i) {
        const std::size_t j = i + uniformBelow(generator, pool.size() - i);
        std::swap(pool[i], pool[j]);
    }
    pool.resize(size);
    return pool;
}
