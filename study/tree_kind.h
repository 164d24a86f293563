#pragma once

#include <array>
#include <optional>
#include <string_view>

// The distribution trees the study compares, in the order it reports them.
enum class TreeKind { Shared, ShortestPath, Approximate, Steiner };

constexpr std::array<TreeKind, 4> allTreeKinds{TreeKind::Shared, TreeKind::ShortestPath, TreeKind::Approximate,
                                               TreeKind::Steiner};
constexpr int treeKindCount = static_cast<int>(allTreeKinds.size());

constexpr int treeIndex(TreeKind kind) { return static_cast<int>(kind); }

// "shared", "spt", "approx", "steiner": the names of the command line and the CSV.
constexpr std::string_view treeName(TreeKind kind)
{
    constexpr std::array<std::string_view, 4> names{"shared", "spt", "approx", "steiner"};
    return names[treeIndex(kind)];
}

constexpr std::optional<TreeKind> treeKindNamed(std::string_view name)
{
    for (TreeKind kind : allTreeKinds)
        if (treeName(kind) == name)
            return kind;
    return std::nullopt;
}

// Which trees a study computes, by TreeKind.
using TreeSelection = std::array<bool, 4>;
