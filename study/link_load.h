#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "study/group_study.h"

// How many of a study's trees of each kind use each link of a network.
class LinkLoad {
public:
    // links as the network has them (ends in any order, one per pair).
    explicit LinkLoad(const std::vector<TopologyLink>& links);

    // Counts the links an outcome kept (StudyPlan::keepLinks). Throws
    // std::invalid_argument for a link the network does not have.
    void add(const GroupOutcome& outcome);

    // The trees of each kind (by TreeKind) that use link number i.
    const std::array<std::int64_t, 4>& load(std::size_t link) const { return loads[link]; }
    std::size_t linkCount() const { return loads.size(); }

    // Per kind: the largest load of a link, and how many links carry none.
    std::int64_t largest(TreeKind kind) const;
    std::int64_t unloaded(TreeKind kind) const;

private:
    std::vector<std::array<std::int64_t, 4>> loads;  // by link number
    std::vector<std::int64_t> keys;                  // (from, to) of each link as one number, sorted
    std::vector<std::size_t> linkOfKey;              // the link number of keys[i]
    std::int64_t nodes = 0;
};
