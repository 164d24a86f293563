#!/usr/bin/env bash
# Bounded fuzz run: tests/fuzz/run-fuzzer.sh BUILD_DIR SECONDS
# Works on a copy of the seed corpus under BUILD_DIR, so the committed corpus
# stays as it is. Crash files land in BUILD_DIR/fuzz-artifacts; each one is to
# be added under tests/fuzz/regressions/, where the normal tests replay it.
set -euo pipefail
build=$(realpath "$1")
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)

work="$build/fuzz-corpus"
artifacts="$build/fuzz-artifacts"
mkdir -p "$work" "$artifacts"
find "$here/corpus" "$here/regressions" -type f ! -name "*.md" -exec cp -n {} "$work"/ \;

export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# Matrices refused by the harness's allocation limit are warned about once per
# input; those lines are dropped, everything else goes through.
status=0
"$build/tests/fuzz/topology-fuzzer" \
    -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=2048 -timeout=20 \
    -max_len=4096 -print_final_stats=1 -artifact_prefix="$artifacts/" \
    "$work" 2>&1 | grep -v 'WARNING: AddressSanitizer failed to allocate' || status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ]; then
    echo "fuzz run failed; reproduce with $build/tests/fuzz/topology-fuzzer FILE and add FILE under tests/fuzz/regressions/:" >&2
    ls -1 "$artifacts" >&2
fi
exit "$status"
