#!/usr/bin/env bash
# The snapshot tool as a whole process: bench/snapshot.sh [BUILD_DIR]
# nodvarel-snapshot on the bundled network (load, spanning tree, three
# multicast runs, four reports, the four panels painted and saved as PNG),
# timed with hyperfine (or a loop of runs where it is missing). The figure is
# set against 1.3 s, what networkx and matplotlib take for the same trees and
# picture as a whole process; target: at least 50 times faster.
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
    mean=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["results"][0]["mean"])' "$work/times.json")
else
    "${command[@]}" >/dev/null
    start=$(date +%s.%N)
    for _ in $(seq 50); do "${command[@]}" >/dev/null; done
    mean=$(echo "($(date +%s.%N) - $start) / 50" | bc -l)
fi

awk -v mean="$mean" -v reference="$reference" 'BEGIN {
    factor = reference / mean
    printf "nodvarel-snapshot as a whole process, bundled network, PNG of 900x600\n"
    printf "  mean            %8.2f ms\n", mean * 1e3
    printf "  reference       %8.2f ms (networkx + matplotlib, stated)\n", reference * 1e3
    printf "  faster by       %8.1fx  target >= 50x: %s\n", factor, (factor >= 50) ? "met" : "MISSED"
}'
