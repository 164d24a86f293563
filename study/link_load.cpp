/*
 * Counts how many trees of each kind use each link of a network. The constructor builds a sorted
 * table of link keys with the link number behind each key; add looks up a tree's links there by
 * binary search and raises their counters. largest and unloaded only scan those counters.
 */
#include "study/link_load.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string>

namespace {

// Both directions of a link give one number: with nodes = 10, links 3-7 and 7-3 both give 37.
std::int64_t keyOf(const TopologyLink& link, std::int64_t nodes)
{
    return std::min(link.from, link.to) * nodes + std::max(link.from, link.to);
}

}  // namespace

LinkLoad::LinkLoad(const std::vector<TopologyLink>& links) : loads(links.size(), std::array<std::int64_t, 4>{})
{
    // nodes is a factor in every key, so it has to be final before the sort.
    for (const TopologyLink& link : links)
        nodes = std::max<std::int64_t>(nodes, std::max(link.from, link.to) + 1);
    std::vector<std::size_t> order(links.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return keyOf(links[a], nodes) < keyOf(links[b], nodes); });
    keys.reserve(links.size());
    for (std::size_t i : order)
        keys.push_back(keyOf(links[i], nodes));
    linkOfKey = std::move(order);
}

void LinkLoad::add(const GroupOutcome& outcome)
{
    for (TreeKind kind : allTreeKinds) {
        for (const TopologyLink& link : outcome.links[treeIndex(kind)]) {
            const std::int64_t key = keyOf(link, nodes);
            const auto found = std::lower_bound(keys.begin(), keys.end(), key);
            // An end beyond the network can give another link's key: with nodes = 10, 2-15 gives
            // 35 just as 3-5 does.
            if (found == keys.end() || *found != key || std::max(link.from, link.to) >= nodes)
                throw std::invalid_argument("a tree uses link " + std::to_string(link.from + 1) + " - " +
                                            std::to_string(link.to + 1) + ", which the network does not have");
            ++loads[linkOfKey[static_cast<std::size_t>(found - keys.begin())]][treeIndex(kind)];
        }
    }
}

std::int64_t LinkLoad::largest(TreeKind kind) const
{
    std::int64_t most = 0;
    for (const auto& load : loads)
        most = std::max(most, load[treeIndex(kind)]);
    return most;
}

std::int64_t LinkLoad::unloaded(TreeKind kind) const
{
    return std::count_if(loads.begin(), loads.end(), [&](const auto& load) { return load[treeIndex(kind)] == 0; });
}
