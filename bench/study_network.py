#!/usr/bin/python3
"""Writes study-48.edges, the 48-node network of bench/study.sh: 48 sites
scattered over 1000 km x 700 km, each linked to its two nearest neighbours and
joined by a Euclidean minimum spanning tree, weights in whole km. Run once;
the file is kept in the repository so every run measures the same network."""
import math
import random
import sys

random.seed(48)
sites = [(random.uniform(0, 1000), random.uniform(0, 700)) for _ in range(48)]


def km(a, b):
    return max(1, round(math.dist(sites[a], sites[b])))


links = set()
for a in range(48):
    nearest = sorted((km(a, b), b) for b in range(48) if b != a)[:2]
    for _, b in nearest:
        links.add((min(a, b), max(a, b)))
inside = {0}
while len(inside) < 48:
    _, a, b = min((km(a, b), a, b) for a in inside for b in range(48) if b not in inside)
    links.add((min(a, b), max(a, b)))
    inside.add(b)

out = open(sys.argv[1] if len(sys.argv) > 1 else "study-48.edges", "w")
out.write("# 48 sites over 1000 km x 700 km: two nearest neighbours each and a Euclidean\n")
out.write("# minimum spanning tree; weights in km. Written by bench/study_network.py.\n")
for a, b in sorted(links):
    out.write(f"s{a + 1} s{b + 1} {km(a, b)}\n")
