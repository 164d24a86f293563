#pragma once

#include <cstdint>
#include <random>
#include <vector>

// Random groups for the study, each with a generator of its own, so that a
// group depends only on (seed, size, group number) and never on which thread
// draws it or on what was drawn before. The generator is std::mt19937_64,
// whose sequence the C++ standard fixes, and bounded numbers come from
// rejection sampling rather than std::uniform_int_distribution (whose
// results differ between standard libraries), so a seed draws the same
// groups with every compiler.

// The generator of group number `group` (1-based) of the given size:
// seed, size and group mixed by SplitMix64.
std::mt19937_64 groupGenerator(std::uint64_t seed, int size, int group);

// Uniform in [0, bound), bound > 0, without modulo bias.
std::uint64_t uniformBelow(std::mt19937_64& generator, std::uint64_t bound);

// Groups drawn from the connected parts of a network (part[v] numbers the
// part of node v, 0 .. partCount - 1). A group of size k lies in one part of
// at least k nodes, chosen with probability proportional to its size (the
// part of a node drawn uniformly among the nodes of such parts); its members
// are then drawn uniformly without replacement from that part.
class GroupDraw {
public:
    GroupDraw(const std::vector<int>& part, int partCount);

    int largestPart() const { return largest; }

    // Members in draw order (0-based). Needs 1 <= size <= largestPart().
    std::vector<int> draw(int size, std::mt19937_64& generator) const;

private:
    std::vector<std::vector<int>> partNodes;  // each part's nodes, ascending
    int largest = 0;
};
