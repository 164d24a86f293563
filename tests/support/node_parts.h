#pragma once

#include <numeric>
#include <vector>

// The parts of a graph on the nodes 0 .. count - 1 as links join them: a
// plain union-find with path halving. The tests check spanning forests and
// trees with it, apart from the programs' own disjoint sets.
class NodeParts {
public:
    explicit NodeParts(int count) : parent(static_cast<std::size_t>(count)) { std::iota(parent.begin(), parent.end(), 0); }

    // The node that stands for node's part.
    int of(int node)
    {
        while (parent[node] != node)
            node = parent[node] = parent[parent[node]];
        return node;
    }

    // Joins the parts of a and b; false when they were one part already.
    bool join(int a, int b)
    {
        a = of(a);
        b = of(b);
        if (a == b)
            return false;
        parent[a] = b;
        return true;
    }

private:
    std::vector<int> parent;
};
