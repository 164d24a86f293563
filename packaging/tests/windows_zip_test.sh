#!/usr/bin/env bash
# The Windows zip as a user unpacks it:
#
#   windows_zip_test.sh WINDOWS_BUILD_DIR EXAMPLES_DIR
#
# One nodvarel_<version>_win64.zip in the build directory, unpacking into one
# folder of that name that holds exactly nodvarel.exe (the checked Windows GUI
# program), README.txt and the examples, unchanged.
set -euo pipefail

[ $# -eq 2 ] || { echo "usage: $0 WINDOWS_BUILD_DIR EXAMPLES_DIR" >&2; exit 2; }
build_dir="$1"
examples_dir="$2"
# shellcheck source=packaging/tests/test_helpers.sh
. "$(dirname "$0")/test_helpers.sh"

shopt -s nullglob
zips=("$build_dir"/nodvarel_*_win64.zip)
[ ${#zips[@]} -eq 1 ] || fail "expected one nodvarel_<version>_win64.zip in $build_dir, found ${#zips[@]}"
zip="${zips[0]}"
folder="$(basename "$zip" .zip)"

scratch="$(mktemp -d "${TMPDIR:-/tmp}/nodvarel-zip.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
{
    echo "$folder/nodvarel.exe"
    echo "$folder/README.txt"
    (cd "$examples_dir" && find . -type f | sed "s|^\./|$folder/examples/|")
} | sort >"$scratch/expected.txt"
unzip -Z1 "$zip" | grep -v '/$' | sort >"$scratch/packed.txt"
if ! diff -u "$scratch/expected.txt" "$scratch/packed.txt" >"$scratch/contents.diff"; then
    cat "$scratch/contents.diff" >&2
    fail "$zip does not hold what it must ('-' missing, '+' extra)"
fi
unzip -q "$zip" -d "$scratch"
diff -r "$examples_dir" "$scratch/$folder/examples" >/dev/null || fail "the examples in $zip differ from $examples_dir"
grep -q 'network.txt' "$scratch/$folder/README.txt" || fail "README.txt does not say how to run the example"
[ "$(grep -c $'\r$' "$scratch/$folder/README.txt")" -eq "$(wc -l <"$scratch/$folder/README.txt")" ] ||
    fail "README.txt does not end every line with CR LF"
"$(dirname "$0")/../../tools/check-windows-exe.sh" "$scratch/$folder/nodvarel.exe" >/dev/null ||
    fail "nodvarel.exe in $zip fails tools/check-windows-exe.sh"
pass "$zip: $folder/ with nodvarel.exe (a Windows GUI program), README.txt and $(($(wc -l <"$scratch/expected.txt") - 2)) examples"
