#!/usr/bin/python3
"""Draws the exact Steiner tree's median time per group against the group
size, for each network, next to the Dreyfus-Wagner baseline of the same run.

    nodvarel-study-bench --benchmark_filter=zoo/ --per-group-medians medians.csv
    bench/plot_steiner.py medians.csv docs/steiner-time.png
"""
import csv
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt


def main():
    source, target = sys.argv[1], sys.argv[2]
    series = {}
    with open(source, newline="") as rows:
        for row in csv.DictReader(rows):
            key = (row["network"], row["algorithm"])
            series.setdefault(key, []).append((int(row["size"]), float(row["microseconds"]) / 1000.0))
    figure, axes = plt.subplots(figsize=(7.5, 4.8), dpi=110)
    colours = {}
    for (network, algorithm), points in sorted(series.items()):
        points.sort()
        colour = colours.setdefault(network, "C%d" % len(colours))
        new = algorithm == "exact"
        axes.plot([p[0] for p in points], [p[1] for p in points], color=colour,
                  linestyle="-" if new else "--", marker="o" if new else "s", markersize=4,
                  label="%s, %s" % (network, "reduced + bounded" if new else "Dreyfus-Wagner (old)"))
    axes.set_yscale("log")
    axes.set_xlabel("members per group")
    axes.set_ylabel("median time per group (ms)")
    axes.set_title("Exact Steiner tree, one thread")
    axes.grid(True, which="both", alpha=0.3)
    axes.legend(fontsize=8)
    figure.tight_layout()
    figure.savefig(target)


if __name__ == "__main__":
    main()
