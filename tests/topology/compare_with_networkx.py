#!/usr/bin/env python3
"""Every GML file of a folder, read by networkx and by topology-dump, must
give the same network: the same nodes in file order with their labels and
coordinates, the same links (self loops left out, parallel links merged) and,
for --weight hops and --weight km, the same weights. The km weights are
computed here on their own (haversine, radius 6371 km, rounded, at least 1).
What writeGml and writeEdgeList make of each network must read in networkx
as the same network again.

usage: compare_with_networkx.py TOPOLOGY_DUMP FOLDER
Prints one line per file and rule, then 'N passed, N failed'."""

import glob
import math
import os
import subprocess
import sys
import tempfile

import networkx as nx


def read_with_networkx(path):
    # networkx refuses parallel edges unless the graph says multigraph.
    with open(path, encoding="utf-8") as f:
        text = f.read().replace("graph [", "graph [\n  multigraph 1", 1)
    return nx.parse_gml(text, label="id")


def km(a, b):
    lat1, lon1, lat2, lon2 = (math.radians(v) for v in (a["Latitude"], a["Longitude"], b["Latitude"], b["Longitude"]))
    h = math.sin((lat2 - lat1) / 2) ** 2 + math.cos(lat1) * math.cos(lat2) * math.sin((lon2 - lon1) / 2) ** 2
    return max(1, round(2 * 6371 * math.asin(math.sqrt(min(1.0, h)))))


def expected(graph, rule):
    index = {node: i + 1 for i, node in enumerate(graph.nodes)}
    nodes = []
    for node, data in graph.nodes(data=True):
        lat, lon = data.get("Latitude"), data.get("Longitude")
        nodes.append((index[node], lat, lon, data.get("label", "")))
    links = {}
    for u, v in graph.edges():
        if u == v:
            continue
        a, b = sorted((index[u], index[v]))
        w = 1 if rule == "hops" else km(graph.nodes[u], graph.nodes[v])
        links[(a, b)] = min(w, links.get((a, b), w))
    return nodes, links


def dumped(dump, path, rule, copy=None):
    out = subprocess.run([dump, path, rule] + ([copy] if copy else []), capture_output=True, text=True,
                         check=False).stdout
    nodes, links, count = [], {}, None
    for line in out.splitlines():
        kind, _, rest = line.partition(" ")
        if kind == "error":
            raise RuntimeError(rest)
        if kind == "nodes":
            count = int(rest)
        elif kind == "node":
            i, lat, lon, label = (rest.split(" ", 3) + [""])[:4]
            nodes.append((int(i), None if lat == "-" else float(lat), None if lon == "-" else float(lon), label))
        elif kind == "link":
            a, b, w = rest.split()
            links[(int(a), int(b))] = float(w)
    assert count == len(nodes), f"nodes {count} but {len(nodes)} node lines"
    return nodes, links


def check_copies(dump, path, rule, nodes, links, folder):
    """The GML copy read by networkx holds the same nodes and weighted links;
    the edge list copy the same links between the same names: the labels
    when they are distinct and without blanks, the node numbers otherwise."""
    gml_copy = os.path.join(folder, "copy.gml")
    edges_copy = os.path.join(folder, "copy.edges")
    dumped(dump, path, rule, gml_copy)
    dumped(dump, path, rule, edges_copy)
    graph = nx.read_gml(gml_copy, label="id")
    copied_nodes = [(i + 1, d.get("Latitude"), d.get("Longitude"), d.get("label", ""))
                    for i, (_, d) in enumerate(graph.nodes(data=True))]
    assert copied_nodes == nodes, "GML copy: nodes differ"
    copied_links = {tuple(sorted((u + 1, v + 1))): float(d["weight"]) for u, v, d in graph.edges(data=True)}
    assert copied_links == links, "GML copy: links differ"
    labels = [label for _, _, _, label in nodes]
    by_label = all(label and not any(c in label for c in " \t#") for label in labels) and len(set(labels)) == len(labels)
    number = {label: i + 1 for i, label in enumerate(labels)} if by_label else None
    listed = nx.read_weighted_edgelist(edges_copy)
    listed_links = {tuple(sorted((number[u], number[v]) if by_label else (int(u), int(v)))): float(d["weight"])
                    for u, v, d in listed.edges(data=True)}
    assert listed_links == links, "edge list copy: links differ"


def linked_nodes_have_coordinates(graph):
    return all(
        all("Latitude" in graph.nodes[n] and "Longitude" in graph.nodes[n] for n in (u, v))
        for u, v in graph.edges() if u != v)


def main():
    dump, folder = sys.argv[1], sys.argv[2]
    passed = failed = 0
    for path in sorted(glob.glob(os.path.join(folder, "*.gml"))):
        graph = read_with_networkx(path)
        rules = ["hops"] + (["km"] if linked_nodes_have_coordinates(graph) else [])
        for rule in rules:
            name = f"{os.path.basename(path)} --weight {rule}"
            try:
                want_nodes, want_links = expected(graph, rule)
                got_nodes, got_links = dumped(dump, path, rule)
                assert got_nodes == want_nodes, f"nodes differ: {set(got_nodes) ^ set(want_nodes)}"
                assert got_links == want_links, f"links differ: {set(got_links.items()) ^ set(want_links.items())}"
                with tempfile.TemporaryDirectory() as scratch:
                    check_copies(dump, path, rule, got_nodes, got_links, scratch)
                print(f"ok {name}: {len(got_nodes)} nodes, {len(got_links)} links")
                passed += 1
            except (AssertionError, RuntimeError) as problem:
                print(f"FAILED {name}: {problem}")
                failed += 1
    print(f"{passed} passed, {failed} failed")
    return 1 if failed or passed == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
