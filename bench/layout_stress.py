#!/usr/bin/python3
"""Normalized stress of the computed map against Graphviz neato and sfdp.

    bench/layout_stress.py BUILD_DIR [--neato]
    bench/layout_stress.py --plot   (the plot again from bench/layout-stress.csv)

On seeded random geometric networks (layout-stress-compare NODES 1: six
links per node on average) of 200 to 20 000 nodes: our stress and layout
time (best of three, in process: the whole map with its fitting and labels,
and the positions alone), sfdp's stress and time (the whole process,
-Tplain, the median of three runs: on a shared machine its time moved by up
to three times between runs of one hour), both measured in this run, and neato's stress and time
from bench/layout-stress-neato.csv. neato takes minutes at 10 000 nodes and
more: --neato runs it for every size the file lacks and records it there.
Writes bench/layout-stress.csv and the plot docs/layout-stress.png (needs
python3-matplotlib, Debian).
"""

import csv
import pathlib
import subprocess
import sys
import tempfile
import time

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

SIZES = [200, 500, 1000, 2000, 5000, 10000, 20000]
SEED = "1"
HERE = pathlib.Path(__file__).resolve().parent
NEATO_FILE = HERE / "layout-stress-neato.csv"


def words(text):
    fields = text.split()
    return {fields[k]: fields[k + 1] for k in range(0, len(fields) - 1, 2)}


def timed(command, output):
    start = time.monotonic()
    with open(output, "w") as out:
        subprocess.run(command, check=True, stdout=out)
    return time.monotonic() - start


def main():
    if sys.argv[1:] == ["--plot"]:
        with open(HERE / "layout-stress.csv") as f:
            plot(list(csv.DictReader(f)))
        return
    args = [a for a in sys.argv[1:] if a != "--neato"]
    if len(args) != 1:
        sys.exit(__doc__)
    compare = str(pathlib.Path(args[0]) / "bench" / "layout-stress-compare")
    run_neato = "--neato" in sys.argv
    neato = {}
    if NEATO_FILE.exists():
        with open(NEATO_FILE) as f:
            neato = {int(r["nodes"]): r for r in csv.DictReader(f)}
    rows = []
    with tempfile.TemporaryDirectory() as scratch:
        for n in SIZES:
            dot = f"{scratch}/network{n}.dot"
            subprocess.run([compare, str(n), SEED, "--dot", dot], check=True)
            ours = words(subprocess.run([compare, str(n), SEED, "--ours"], check=True, capture_output=True,
                                        text=True).stdout)
            sfdp_seconds = sorted(timed(["sfdp", "-Tplain", dot], f"{scratch}/sfdp.plain") for _ in range(3))[1]
            sfdp = words(subprocess.run([compare, str(n), SEED, "--plain", f"{scratch}/sfdp.plain"], check=True,
                                        capture_output=True, text=True).stdout)
            if n not in neato and run_neato:
                seconds = timed(["neato", "-Tplain", dot], f"{scratch}/neato.plain")
                stress = words(subprocess.run([compare, str(n), SEED, "--plain", f"{scratch}/neato.plain"], check=True,
                                              capture_output=True, text=True).stdout)["stress"]
                neato[n] = {"nodes": n, "stress": stress, "seconds": f"{seconds:.2f}"}
            row = {"nodes": n, "links": ours["links"], "ours_stress": ours["stress"],
                   "ours_ms": ours["layout_ms"], "ours_positions_ms": ours["positions_ms"],
                   "sfdp_stress": sfdp["stress"], "sfdp_ms": f"{sfdp_seconds * 1e3:.1f}",
                   "neato_stress": neato[n]["stress"] if n in neato else "",
                   "neato_ms": f"{float(neato[n]['seconds']) * 1e3:.0f}" if n in neato else ""}
            rows.append(row)
            print(row, flush=True)
    with open(NEATO_FILE, "w", newline="") as f:
        writer = csv.DictWriter(f, fieldnames=["nodes", "stress", "seconds"])
        writer.writeheader()
        for n in sorted(neato):
            writer.writerow({k: neato[n][k] for k in ("nodes", "stress", "seconds")})
    with open(HERE / "layout-stress.csv", "w", newline="") as f:
        writer = csv.DictWriter(f, fieldnames=list(rows[0]))
        writer.writeheader()
        writer.writerows(rows)
    plot(rows)


def plot(rows):
    figure, (left, middle, right) = plt.subplots(1, 3, figsize=(13, 4.2), dpi=100)
    for key, colour, style, label in (("ours", "tab:blue", "o-", "nodvarel"), ("neato", "tab:green", "s-", "neato"),
                                      ("sfdp", "tab:red", "^-", "sfdp")):
        points = [(int(r["nodes"]), float(r[key + "_stress"]), float(r[key + "_ms"]),
                   float(r["neato_stress"]) if r["neato_stress"] else None) for r in rows if r[key + "_stress"]]
        left.plot([p[0] for p in points], [p[1] for p in points], style, color=colour, label=label)
        right.plot([p[0] for p in points], [p[2] for p in points], style, color=colour, label=label)
        relative = [(p[0], p[1] / p[3]) for p in points if p[3]]
        if key == "ours":
            middle.plot([p[0] for p in relative], [p[1] for p in relative], style, color=colour, label=label)
    alone = [(int(r["nodes"]), float(r["ours_positions_ms"])) for r in rows if r.get("ours_positions_ms")]
    right.plot([p[0] for p in alone], [p[1] for p in alone], "o--", color="tab:blue", alpha=0.6,
               label="nodvarel, positions alone")
    left.set_title("Normalized stress (hops, weights d^-2)")
    left.set_ylabel("normalized stress, lower is better")
    left.set_yscale("log")
    middle.axhline(1.0, color="tab:green", linewidth=1.2, label="neato")
    sfdp_relative = [float(r["sfdp_stress"]) / float(r["neato_stress"]) for r in rows if r["neato_stress"]]
    middle.set_title(f"Our stress relative to neato's (sfdp: {min(sfdp_relative):.1f}-{max(sfdp_relative):.0f}x)")
    middle.set_ylabel("stress / neato's stress, below 1 is better")
    right.set_title("Layout time")
    right.set_ylabel("milliseconds")
    right.set_yscale("log")
    right.text(0.98, 0.02, "ours: in process, best of 3 (whole map, and positions alone)\nneato, sfdp: whole process",
               transform=right.transAxes,
               fontsize=7, va="bottom", ha="right")
    for axes in (left, middle, right):
        axes.set_xscale("log")
        axes.set_xlabel("nodes (random geometric, 6 links a node)")
        axes.grid(True, which="both", linewidth=0.3)
        axes.legend(fontsize=8)
    figure.tight_layout()
    output = HERE.parent / "docs" / "layout-stress.png"
    figure.savefig(output)
    print(f"wrote {output}")


if __name__ == "__main__":
    main()
