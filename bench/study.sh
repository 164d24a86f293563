#!/usr/bin/env bash
# The study tool's figures: bench/study.sh [BUILD_DIR]
#   1. nodvarel-study --trees shared,spt,approx, 1000 groups of each size 6 to
#      11 (6000 groups) on the 48-node network study-48.edges, one thread, as
#      a whole process (load, trees, CSV): hyperfine, median of 10 runs;
#   2. networkx building the same three trees for the same 6000 groups
#      (study_networkx.py, Debian's python3-networkx run by /usr/bin/python3),
#      the tree loop alone; target: nodvarel-study at least 100 times faster
#      per group;
#   3. nodvarel-study-bench: the exact Steiner tree per group for sizes 6 to
#      11 next to Mehlhorn's for the same groups;
#   4. scaling with threads: all four trees, 200 groups per size.
set -euo pipefail
build=$(realpath "${1:-build-bench}")
source=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
network="$source/bench/study-48.edges"
study="$build/nodvarel-study"
groups=6000

median_of() {  # median wall time in seconds of a command, over N runs
    local runs=$1
    shift
    if command -v hyperfine >/dev/null; then
        hyperfine --warmup 1 --runs "$runs" --export-json "$work/times.json" "$*" >/dev/null 2>&1
        python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["results"][0]["median"])' "$work/times.json"
    else
        for _ in $(seq "$runs"); do
            start=$(date +%s.%N)
            "$@" >/dev/null 2>&1
            echo "$(date +%s.%N) - $start" | bc -l
        done | sort -n | sed -n "$(((runs + 1) / 2))p"
    fi
}

echo "== nodvarel-study against networkx: shared, spt and approx for $groups groups (sizes 6-11) on a 48-node network"
three=("$study" --file "$network" --groups 1000 --threads 1 --trees shared,spt,approx --out "$work/study.csv")
"${three[@]}" >"$work/summary.txt"
ours=$(median_of 10 "${three[@]}")
/usr/bin/python3 "$source/bench/study_networkx.py" "$network" "$work/study.csv" | tee "$work/networkx.txt"
theirs=$(sed -nE "s/.* groups in ([0-9.]+) s,.*/\1/p" "$work/networkx.txt")
awk -v ours="$ours" -v theirs="$theirs" -v groups="$groups" 'BEGIN {
    per = ours / groups * 1e6; base = theirs / groups * 1e6; factor = base / per
    printf "  nodvarel-study, one thread, whole process  %9.1f us per group (%.3f s, median of 10 runs)\n", per, ours
    printf "  networkx, the tree loop alone              %9.1f us per group (%.2f s)\n", base, theirs
    printf "  faster by %.0fx per group; target >= 100x: %s\n", factor, (factor >= 100) ? "met" : "MISSED"
}'

echo
echo "== exact Steiner tree per group (nodvarel-study-bench, median of 5 repetitions)"
"$build/bench/nodvarel-study-bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    >"$work/bench.txt" 2>&1
sed -n '/^per group/,$p' "$work/bench.txt"

echo
echo "== scaling with threads: all four trees, 200 groups per size (1200 groups), whole process, median of 3 runs"
cores=$(nproc)
one=""
for threads in 1 2 4 8 $cores; do
    [ "$threads" -gt "$cores" ] && continue
    [ "$threads" -eq 8 ] && [ "$cores" -eq 8 ] && continue
    t=$(median_of 3 "$study" --file "$network" --groups 200 --threads "$threads" --out "$work/scaling.csv")
    [ -z "$one" ] && one=$t
    awk -v t="$t" -v one="$one" -v threads="$threads" 'BEGIN {
        printf "  %2d threads  %7.3f s   speed-up %5.2fx   efficiency %3.0f%%\n", threads, t, one / t, one / t / threads * 100
    }'
done
