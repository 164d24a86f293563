#!/usr/bin/python3
"""The computed map of every Zoo network of the tests, laid out from its links
alone, against Graphviz sfdp's time and neato's stress.

    bench/layout_zoo_time.py BUILD_DIR

For each file of tests/data/topologies, its coordinates left out
(layout-stress-compare --gml FILE): our normalized stress and the time of
our positions (best of seven, in process), sfdp's time as a whole process
(-Tplain, the median of five runs) and neato's stress (mode=major, one run),
all in this run. Prints a table with our time over sfdp's and writes
bench/layout-zoo.csv. Takes its helpers from bench/layout_stress.py (so it
needs python3-matplotlib as well).
"""

import csv
import pathlib
import statistics
import subprocess
import sys
import tempfile

from layout_stress import timed, words

HERE = pathlib.Path(__file__).resolve().parent
ZOO = HERE.parent / "tests" / "data" / "topologies"
SFDP_RUNS = 5


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    compare = str(pathlib.Path(sys.argv[1]) / "bench" / "layout-stress-compare")
    rows = []
    with tempfile.TemporaryDirectory() as scratch:
        for gml in sorted(ZOO.glob("*.gml")):
            network = ["--gml", str(gml)]
            dot = f"{scratch}/network.dot"
            subprocess.run([compare, *network, "--dot", dot], check=True)
            ours = words(subprocess.run([compare, *network, "--ours"], check=True, capture_output=True,
                                        text=True).stdout)
            sfdp_seconds = statistics.median(timed(["sfdp", "-Tplain", dot], f"{scratch}/sfdp.plain")
                                             for _ in range(SFDP_RUNS))
            timed(["neato", "-Tplain", dot], f"{scratch}/neato.plain")
            neato = words(subprocess.run([compare, *network, "--plain", f"{scratch}/neato.plain"], check=True,
                                         capture_output=True, text=True).stdout)
            row = {"network": gml.stem, "nodes": ours["nodes"], "ours_stress": ours["stress"],
                   "neato_stress": neato["stress"], "ours_positions_ms": ours["positions_ms"],
                   "sfdp_ms": f"{sfdp_seconds * 1e3:.1f}",
                   "ratio": f"{float(ours['positions_ms']) / (sfdp_seconds * 1e3):.3f}"}
            rows.append(row)
            print(f"{row['network']:16} {row['nodes']:>4} nodes  stress {row['ours_stress']} (neato "
                  f"{row['neato_stress']})  positions {row['ours_positions_ms']:>6} ms  sfdp {row['sfdp_ms']:>6} ms"
                  f"  ratio {row['ratio']}", flush=True)
    with open(HERE / "layout-zoo.csv", "w", newline="") as f:
        writer = csv.DictWriter(f, fieldnames=list(rows[0]))
        writer.writeheader()
        writer.writerows(rows)
    worst = max(rows, key=lambda r: float(r["ratio"]))
    print(f"largest ratio: {worst['ratio']} ({worst['network']})")


if __name__ == "__main__":
    main()
