#!/usr/bin/python3
"""The baseline of bench/study.sh: networkx computing the trees of
nodvarel-study --trees shared,spt,approx for the same groups.

    study_networkx.py NETWORK.edges STUDY.csv [GROUPS]

Reads the edge list as nodvarel-study numbers its nodes (in order of first
appearance, 1-based) and the groups from nodvarel-study's CSV (its first
GROUPS groups, all by default), then for each group builds
  shared: the minimum spanning tree (Kruskal) pruned to the group, its source
          the member of least eccentricity over it (whole-unit distances,
          first drawn on ties),
  spt:    Dijkstra's shortest paths from that source, pruned to the members,
  approx: networkx's 2-approximate Steiner tree (steiner_tree),
and times that loop alone (not the imports, the reading or the spanning
tree, which is built once). Prints the time per group, and how many costs
agree with nodvarel-study's rows."""
import csv
import math
import sys
import time

import networkx as nx
from networkx.algorithms.approximation import steiner_tree


def read_network(file_name):
    graph = nx.Graph()
    order = []
    with open(file_name) as edges:
        for line in edges:
            line = line.split("#", 1)[0].split()
            if not line:
                continue
            for name in line[:2]:
                if name not in graph:
                    order.append(name)
                    graph.add_node(name)
            a, b, weight = line[0], line[1], float(line[2])
            if a != b and (not graph.has_edge(a, b) or graph[a][b]["weight"] > weight):
                graph.add_edge(a, b, weight=weight)
    return graph, order


def read_groups(file_name, order, limit):
    groups = []
    rows = {}
    with open(file_name) as study:
        for row in csv.DictReader(study):
            key = (int(row["size"]), int(row["group"]))
            if key not in rows:
                if limit is not None and len(groups) == limit:
                    break
                groups.append((key, [order[int(m) - 1] for m in row["members"].split()]))
                rows[key] = {}
            rows[key][row["tree"]] = row
    return groups, rows


def shared_tree(mst, members):
    tree = mst.copy()
    wanted = set(members)
    leaves = [v for v in tree if tree.degree(v) <= 1 and v not in wanted]
    while leaves:
        leaf = leaves.pop()
        for other in list(tree.neighbors(leaf)):
            tree.remove_edge(leaf, other)
            if tree.degree(other) == 1 and other not in wanted:
                leaves.append(other)
        tree.remove_node(leaf)
    best, best_eccentricity = None, None
    for g in members:
        lengths = nx.single_source_dijkstra_path_length(
            tree, g, weight=lambda a, b, d: math.floor(d["weight"]))
        eccentricity = max(lengths[h] for h in members)
        if best is None or eccentricity < best_eccentricity:
            best, best_eccentricity = g, eccentricity
    return tree, best


def shortest_path_tree(graph, source, members):
    _, paths = nx.single_source_dijkstra(graph, source, weight="weight")
    tree = nx.Graph()
    for m in members:
        nx.add_path(tree, paths[m])
    return tree


def cost(graph, tree):
    return sum(graph[a][b]["weight"] for a, b in tree.edges())


def main():
    graph, order = read_network(sys.argv[1])
    limit = int(sys.argv[3]) if len(sys.argv) > 3 else None
    groups, rows = read_groups(sys.argv[2], order, limit)
    mst = nx.minimum_spanning_tree(graph, weight="weight", algorithm="kruskal")

    start = time.perf_counter()
    results = []
    for key, members in groups:
        shared, source = shared_tree(mst, members)
        spt = shortest_path_tree(graph, source, members)
        approx = steiner_tree(graph, members, weight="weight")
        results.append((key, source, cost(graph, shared), cost(graph, spt), cost(graph, approx)))
    seconds = time.perf_counter() - start

    agree = {"source": 0, "shared": 0, "spt": 0, "approx": 0}
    for key, source, shared, spt, approx in results:
        ours = rows[key]
        agree["source"] += order[int(ours["shared"]["source"]) - 1] == source
        agree["shared"] += math.isclose(float(ours["shared"]["cost"]), shared)
        agree["spt"] += math.isclose(float(ours["spt"]["cost"]), spt)
        agree["approx"] += math.isclose(float(ours["approx"]["cost"]), approx)
    print(f"networkx {nx.__version__}: {len(groups)} groups in {seconds:.2f} s, "
          f"{seconds / len(groups) * 1e6:.0f} us per group")
    print("same as nodvarel-study: " + ", ".join(f"{name} {count}/{len(groups)}" for name, count in agree.items()))


main()
