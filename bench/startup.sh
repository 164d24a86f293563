#!/usr/bin/env bash
# Start-up time under Xvfb: bench/startup.sh [BUILD_DIR] [RUNS]
# Time from process start to the first painted frame, taken from outside by
# first-frame-probe (one pixel of the new window polled in a loop), for
# nodvarel on the bundled network and for minimal-window (an Xlib window
# that paints itself white with one line of Cairo text). Runs the two in turn
# RUNS times (default 20) after one warm-up run each and prints the medians
# and their ratio. Target: nodvarel at most 1.2 times the minimal program.
set -euo pipefail
build=$(realpath "${1:-build-bench}")
runs=${2:-20}
source=$(cd "$(dirname "$0")/.." && pwd)

# Always a private X server of its own, so no other window or client shares it.
if [ -z "${NODVAREL_STARTUP_XVFB:-}" ]; then
    exec env NODVAREL_STARTUP_XVFB=1 xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" "$0" "$build" "$runs"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source/examples/network.txt" "$work/network.txt"
cd "$work"

probe="$build/bench/first-frame-probe"
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

"$probe" "$build/nodvarel" >/dev/null
"$probe" "$build/bench/minimal-window" >/dev/null
: >nodvarel.times
: >minimal.times
for _ in $(seq "$runs"); do
    "$probe" "$build/nodvarel" >>nodvarel.times
    "$probe" "$build/bench/minimal-window" >>minimal.times
done

app=$(median <nodvarel.times)
minimal=$(median <minimal.times)
awk -v app="$app" -v minimal="$minimal" -v runs="$runs" 'BEGIN {
    ratio = app / minimal
    printf "start-up to first painted frame, median of %d runs under Xvfb\n", runs
    printf "  nodvarel        %8.2f ms\n", app
    printf "  minimal-window  %8.2f ms (baseline)\n", minimal
    printf "  ratio           %8.2fx  target <= 1.2x: %s\n", ratio, (ratio <= 1.2) ? "met" : "MISSED"
}'
