#pragma once

#include <numeric>
#include <utility>
#include <vector>

// Disjoint sets of the elements 0 .. count - 1, after Rem: every element
// points to an element of its set with an index at least its own, a root to
// itself; joining splices the two paths as it climbs them. One array and no
// second pass. Kruskal's spanning forest and the study's Mehlhorn tree both
// use it.
class DisjointSets {
public:
    explicit DisjointSets(int count) : parent(static_cast<std::size_t>(count))
    {
        std::iota(parent.begin(), parent.end(), 0);
    }

    // Joins the sets of a and b; false when they were one set already.
    bool join(int a, int b)
    {
        while (parent[a] != parent[b]) {
            if (parent[a] < parent[b]) {
                if (parent[a] == a) {
                    parent[a] = parent[b];
                    return true;
                }
                a = std::exchange(parent[a], parent[b]);
            } else {
                if (parent[b] == b) {
                    parent[b] = parent[a];
                    return true;
                }
                b = std::exchange(parent[b], parent[a]);
            }
        }
        return false;
    }

private:
    std::vector<int> parent;
};
