#!/usr/bin/python3
"""Draws how the engine run and parsing alone grow with the node count.

    bench/plot_growth.py BUILD_DIR [OUTPUT.png]

Runs BUILD_DIR/bench/nodvarel-bench on the bundled network, the random
matrix networks and the geometric WAN edge lists (medians of three
repetitions, JSON on standard output) and writes a log-log plot, by default
docs/computation-growth.png. Needs python3-matplotlib (Debian).
"""

import json
import pathlib
import re
import subprocess
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def medians(bench):
    result = subprocess.run(
        [bench, "--benchmark_filter=^(engine|parse)/(bundled|matrix|wan)",
         "--benchmark_format=json", "--benchmark_repetitions=3",
         "--benchmark_report_aggregates_only=true"],
        check=True, capture_output=True, text=True)
    times = {}
    for run in json.loads(result.stdout)["benchmarks"]:
        if run.get("aggregate_name") != "median":
            continue
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[run["time_unit"]]
        times[run["run_name"]] = run["real_time"] * scale
    return times


def series(times, kind, family):
    points = []
    for name, milliseconds in times.items():
        match = re.fullmatch(kind + r"/(bundled|matrix|wan)(\d+)", name)
        if match and (match.group(1) == family or (family == "matrix" and match.group(1) == "bundled")):
            points.append((int(match.group(2)), milliseconds))
    return sorted(points)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    build = pathlib.Path(sys.argv[1])
    output = pathlib.Path(sys.argv[2] if len(sys.argv) == 3 else
                          pathlib.Path(__file__).resolve().parent.parent / "docs" / "computation-growth.png")
    times = medians(str(build / "bench" / "nodvarel-bench"))

    figure, axes = plt.subplots(figsize=(6.4, 4.2), dpi=100)
    styles = {("engine", "matrix"): ("tab:blue", "o-", "engine run, matrix file"),
              ("parse", "matrix"): ("tab:blue", "o--", "reading and parsing alone, matrix file"),
              ("engine", "wan"): ("tab:red", "s-", "engine run, WAN edge list"),
              ("parse", "wan"): ("tab:red", "s--", "reading and parsing alone, WAN edge list")}
    for (kind, family), (colour, style, label) in styles.items():
        points = series(times, kind, family)
        if points:
            axes.plot([n for n, _ in points], [t for _, t in points], style, color=colour, label=label)
    wan = series(times, "engine", "wan")
    if wan:
        n0, t0 = wan[0]
        reach = [n0, wan[-1][0]]
        axes.plot(reach, [t0 * n / n0 for n in reach], ":", color="grey", label="linear growth")
    axes.set_xscale("log")
    axes.set_yscale("log")
    axes.set_xlabel("nodes")
    axes.set_ylabel("milliseconds (median)")
    axes.set_title("Engine run (load, spanning tree, three multicast runs, reports)")
    axes.grid(True, which="both", linewidth=0.3)
    axes.legend(fontsize=8)
    figure.tight_layout()
    output.parent.mkdir(parents=True, exist_ok=True)
    figure.savefig(output)
    print(f"wrote {output}")


if __name__ == "__main__":
    main()
