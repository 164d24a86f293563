#!/usr/bin/env bash
# The snapshot tool as a whole process: bench/snapshot.sh [BUILD_DIR]
# nodvarel-snapshot on the bundled network (load, spanning tree, three
# multicast runs, four reports, the four panels painted and saved as PNG),
# timed with hyperfine (or a loop of runs where it is missing). The figure is
# set against 1.3 s, what networkx and matplotlib take for the same trees and
# picture as a whole process; target: at least 50 times faster. The median
# of 50 runs is the figure, so that a run disturbed by other load counts little.
set -euo pipefail
build=$(realpath "${1:-build-bench}")
source=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source/examples/network.txt" "$work/network.txt"

command=("$build/nodvarel-snapshot" --file "$work/network.txt" --seed 1 --out "$work/trees.png")
reference=1.3

if command -v hyperfine >/dev/null; then
    hyperfine --warmup 3 --runs 50 --export-json "$work/times.json" --command-name nodvarel-snapshot \
        "${command[*]}" >&2
    median=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["results"][0]["median"])' "$work/times.json")
else
    "${command[@]}" >/dev/null
    for _ in $(seq 50); do
        start=$(date +%s.%N)
        "${command[@]}" >/dev/null
        echo "$(date +%s.%N) - $start" | bc -l
    done | sort -n | sed -n 25p >"$work/median"
    median=$(cat "$work/median")
fi

awk -v median="$median" -v reference="$reference" 'BEGIN {
    factor = reference / median
    printf "nodvarel-snapshot as a whole process, bundled network, PNG of 900x600\n"
    printf "  median          %8.2f ms (50 runs)\n", median * 1e3
    printf "  reference       %8.2f ms (networkx + matplotlib, stated)\n", reference * 1e3
    printf "  faster by       %8.1fx  target >= 50x: %s\n", factor, (factor >= 50) ? "met" : "MISSED"
}'
