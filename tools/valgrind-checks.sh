#!/usr/bin/env bash
# valgrind memcheck over the computation phase and the snapshot tool:
#   tools/valgrind-checks.sh BUILD_DIR
# The computation phase runs on the bundled network and on malformed topology
# files; the snapshot tool paints the bundled network as PNG and as SVG. Any
# memory error or any block definitely or indirectly lost fails the check.
set -euo pipefail
build=$(realpath "$1")
source=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

memcheck=(valgrind -q --error-exitcode=99 --leak-check=full
          --errors-for-leak-kinds=definite,indirect --show-leak-kinds=definite,indirect
          --suppressions="$source/tools/valgrind.supp" --num-callers=30)

failures=0
check() {
    local expected=$1; shift
    local status=0
    "${memcheck[@]}" "$@" >"$work/out" 2>&1 || status=$?
    if [ "$status" -eq 99 ] || [ "$status" -ne "$expected" ]; then
        echo "FAILED (exit $status, expected $expected): $*"
        cat "$work/out"
        failures=$((failures + 1))
    else
        echo "clean: $(tail -n 1 "$work/out")"
    fi
}

# One directory per topology, so that each run's reports stay apart.
topology() {
    mkdir -p "$work/$1"
    cp "$2" "$work/$1/network.txt"
    echo "$work/$1/network.txt"
}

check 0 "$build/tests/reliability/run-computation" "$(topology bundled "$source/examples/network.txt")"
for name in truncated word_in_weights out_of_range_weight empty leading_word negative_count \
            zero_count huge_count large_count count_with_fraction lower_triangle_only \
            unrankable_weights four_nodes_forest diagonal_links twenty_five_nodes; do
    check 0 "$build/tests/reliability/run-computation" "$(topology "$name" "$source/tests/fuzz/corpus/$name.txt")"
done
check 0 "$build/tests/reliability/run-computation" "$work/missing/network.txt"

check 0 "$build/nodvarel-snapshot" --file "$work/bundled/network.txt" --seed 1 --out "$work/snapshot.png"
check 0 "$build/nodvarel-snapshot" --file "$work/bundled/network.txt" --seed 1 --size 1920x1080 --out "$work/snapshot.svg"
check 1 "$build/nodvarel-snapshot" --file "$work/truncated/network.txt" --out "$work/refused.png"
# A network on a map of its own: the computed map's paint.
zoo="$source/tests/data/topologies/Geant2012.gml"
if [ -f "$zoo" ]; then
    mkdir -p "$work/zoo" && cp "$zoo" "$work/zoo/"
    check 0 "$build/nodvarel-snapshot" --file "$work/zoo/Geant2012.gml" --seed 1 --out "$work/zoo.png"
fi

if [ "$failures" -ne 0 ]; then
    echo "valgrind: $failures check(s) failed"
    exit 1
fi
echo "valgrind: every check clean"
