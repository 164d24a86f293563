#!/usr/bin/env bash
# Bounded fuzz run: tests/fuzz/run-fuzzer.sh BUILD_DIR SECONDS [FORMAT]
# FORMAT is matrix (topology-fuzzer, the default), gml (gml-fuzzer) or edges
# (edges-fuzzer). Works on a copy of the format's seed corpus under BUILD_DIR,
# so the committed corpus stays as it is. Crash files land in
# BUILD_DIR/fuzz-artifacts[-FORMAT]; each one is to be added under the
# format's regressions folder, where the normal tests replay it.
set -euo pipefail
build=$(realpath "$1")
seconds=${2:-60}
format=${3:-matrix}
here=$(cd "$(dirname "$0")" && pwd)

case "$format" in
  matrix) fuzzer=topology-fuzzer; corpus=corpus; regressions=regressions; suffix= ;;
  gml|edges) fuzzer=$format-fuzzer; corpus=corpus-$format; regressions=regressions-$format; suffix=-$format ;;
  *) echo "usage: $0 BUILD_DIR SECONDS [matrix|gml|edges]" >&2; exit 2 ;;
esac

work="$build/fuzz-corpus$suffix"
artifacts="$build/fuzz-artifacts$suffix"
mkdir -p "$work" "$artifacts"
find "$here/$corpus" "$here/$regressions" -type f ! -name "*.md" -exec cp -n {} "$work"/ \;

export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# Matrices refused by the harness's allocation limit are warned about once per
# input; those lines are dropped, everything else goes through.
status=0
"$build/tests/fuzz/$fuzzer" \
    -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=2048 -timeout=20 \
    -max_len=4096 -print_final_stats=1 -artifact_prefix="$artifacts/" \
    "$work" 2>&1 | grep -v 'WARNING: AddressSanitizer failed to allocate' || status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ]; then
    echo "fuzz run failed; reproduce with $build/tests/fuzz/$fuzzer FILE and add FILE under tests/fuzz/$regressions/:" >&2
    ls -1 "$artifacts" >&2
fi
exit "$status"
