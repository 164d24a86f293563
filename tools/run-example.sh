#!/usr/bin/env bash
# Runs nodvarel on the bundled example network (examples/network.txt) in a
# scratch directory outside the source tree, so that its four reports land
# there and the tree stays clean.  Used by `make run`:
#
#   tools/run-example.sh BUILD_DIR
#
# Without a usable display (DISPLAY unset, or the X server cannot be opened)
# it says so and writes the window's picture with nodvarel-snapshot instead.
set -euo pipefail

source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="$(cd "${1:-build}" && pwd)"
app="$build_dir/nodvarel"
snapshot="$build_dir/nodvarel-snapshot"

scratch="$(mktemp -d "${TMPDIR:-/tmp}/nodvarel-run.XXXXXX")"
cp "$source_dir/examples/network.txt" "$scratch/network.txt"
cd "$scratch"

show_snapshot() {
    echo "nodvarel: $1; writing the window's picture instead."
    "$snapshot" --file network.txt --out "$scratch/nodvarel.png" >/dev/null
    echo "Picture: $scratch/nodvarel.png"
    echo "Reports: $scratch"
}

if [ -z "${DISPLAY:-}" ]; then
    show_snapshot "no display (DISPLAY is not set)"
    exit 0
fi

echo "Running nodvarel in $scratch; close its window to end."
errors="$(mktemp "${TMPDIR:-/tmp}/nodvarel-stderr.XXXXXX")"
trap 'rm -f "$errors"' EXIT
# Standard error goes to the terminal and, for the check below, to a file.
set +e
{ "$app" 2>&1 1>&3 | tee "$errors" >&2; } 3>&1
status=${PIPESTATUS[0]}
set -e
if [ "$status" -ne 0 ] && grep -q "cannot open the main window" "$errors"; then
    show_snapshot "the display $DISPLAY cannot be used"
    exit 0
fi
echo "Reports: $scratch"
ls "$scratch"
exit "$status"
