#!/usr/bin/env python3
"""Runs nodvarel-snapshot --map on topologies at given sizes and checks what
the picture shows: no two texts overlap, no text covers a circle but its own
node's, every text lies in the picture, node numbers are 1-based and the
spanning-tree panel has no members or source.

usage: picture_map_check.py SNAPSHOT WORKDIR SIZE[,SIZE...] TOPOLOGY..."""

import json
import os
import subprocess
import sys


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def covers(box, node):
    # The box reaches into the node's drawn circle (an ellipse where the
    # picture is stretched).
    rx, ry = node["rx"], node["ry"]
    if rx <= 0 or ry <= 0:
        return False
    nx = min(max(node["x"], box[0]), box[2])
    ny = min(max(node["y"], box[1]), box[3])
    return ((nx - node["x"]) / rx) ** 2 + ((ny - node["y"]) / ry) ** 2 < 1.0


def check(picture, where):
    faults = []
    w, h = picture["width"], picture["height"]
    for p, panel in enumerate(picture["panels"]):
        texts = panel["texts"]
        nodes = panel["nodes"]
        if [n["node"] for n in nodes] != list(range(1, len(nodes) + 1)):
            faults.append("panel %d: nodes are not numbered 1 .. %d" % (p + 1, len(nodes)))
        if p == 0 and ("members" in panel or "source" in panel):
            faults.append("panel 1 names members or a source")
        if p > 0 and "members" not in panel:
            faults.append("panel %d names no members" % (p + 1))
        for t in texts:
            b = t["box"]
            if not (b[0] < b[2] and b[1] < b[3]) or b[0] < 0 or b[1] < 0 or b[2] > w or b[3] > h:
                faults.append("panel %d: %s %r has the box %r" % (p + 1, t["kind"], t["text"], b))
        # Texts sorted by their left edge: only those that reach each other's
        # columns are compared.
        order = sorted(range(len(texts)), key=lambda i: texts[i]["box"][0])
        for k, i in enumerate(order):
            a = texts[i]["box"]
            for j in order[k + 1:]:
                b = texts[j]["box"]
                if b[0] >= a[2]:
                    break
                if overlap(a, b):
                    faults.append("panel %d: %s %r overlaps %s %r" % (p + 1, texts[i]["kind"], texts[i]["text"],
                                                                     texts[j]["kind"], texts[j]["text"]))
        # Nodes in columns of the widest circle, to look near each text only.
        reach = max([n["rx"] for n in nodes] + [1.0])
        columns = {}
        for n in nodes:
            columns.setdefault(int(n["x"] // reach), []).append(n)
        for t in texts:
            b = t["box"]
            for c in range(int((b[0] - reach) // reach), int((b[2] + reach) // reach) + 1):
                for n in columns.get(c, []):
                    if n["node"] != t.get("node") and covers(b, n):
                        faults.append("panel %d: %s %r covers the circle of node %d" % (p + 1, t["kind"], t["text"],
                                                                                        n["node"]))
    return ["%s: %s" % (where, f) for f in faults]


def checkerFindsFaults():
    # A picture with two texts over each other and a number over another
    # node's circle: the checks must name both.
    node = lambda n, x: {"node": n, "label": "", "x": x, "y": 50.0, "r": 5.0, "rx": 5.0, "ry": 4.0}
    picture = {"width": 100, "height": 100, "panels": [{
        "title": "t", "box": [0, 0, 100, 100], "nodes": [node(1, 20.0), node(2, 60.0)],
        "texts": [{"kind": "node", "text": "1", "node": 1, "box": [18, 45, 24, 55]},
                  {"kind": "weight", "text": "7", "box": [22, 53, 27, 60]},
                  {"kind": "node", "text": "2", "node": 1, "box": [56, 40, 62, 47]}],
        "tree": []}]}
    faults = check(picture, "fixture")
    return any("overlaps" in f for f in faults) and any("circle of node 2" in f for f in faults)


def main():
    if not checkerFindsFaults():
        print("the checks miss an overlap or a covered circle")
        return 1
    snapshot, workdir, sizes = sys.argv[1], sys.argv[2], sys.argv[3].split(",")
    os.makedirs(workdir, exist_ok=True)
    faults = []
    kinds = set()
    for topology in sys.argv[4:]:
        name = os.path.splitext(os.path.basename(topology))[0]
        for size in sizes:
            out = os.path.join(workdir, name + "_" + size + ".json")
            run = subprocess.run([snapshot, "--file", topology, "--seed", "20", "--size", size, "--reports", workdir,
                                  "--out", os.path.join(workdir, "picture.svg"), "--map", out],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            if run.returncode != 0 or not os.path.exists(out):
                faults.append("%s at %s: nodvarel-snapshot failed: %s" % (name, size, run.stderr.strip()))
                continue
            with open(out, encoding="utf-8") as f:
                picture = json.load(f)
            faults += check(picture, "%s at %s" % (name, size))
            for panel in picture["panels"]:
                kinds.update(t["kind"] for t in panel["texts"])
    # The check means something only when every kind of text was seen.
    for kind in ("node", "weight", "title", "legend", "name", "cost"):
        if kind not in kinds:
            faults.append("no %s text in any picture" % kind)
    for f in faults[:40]:
        print(f)
    if len(faults) > 40:
        print("... and %d more" % (len(faults) - 40))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
