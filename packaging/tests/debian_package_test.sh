#!/usr/bin/env bash
# The Debian package as a system gets it:
#
#   debian_package_test.sh BUILD_DIR PACKAGE.deb VERSION PROGRAMS
#
# Checks its control fields (Depends computed from the linked libraries), that
# it holds exactly what `cmake --install` installs, with the programs stripped
# and the documentation compressed; that lintian finds no error in it (its
# warnings are shown); then installs it with apt-get, runs the installed
# programs and removes it again, leaving nothing behind. Needs root.
set -euo pipefail

[ $# -eq 4 ] || { echo "usage: $0 BUILD_DIR PACKAGE.deb VERSION PROGRAMS" >&2; exit 2; }
build_dir="$(cd "$1" && pwd)"
package="$2"
version="$3"
IFS=, read -r -a programs <<<"$4"
# shellcheck source=packaging/tests/test_helpers.sh
. "$(dirname "$0")/test_helpers.sh"

[ -f "$package" ] || fail "$package is missing: make it with 'make package' (cpack in $build_dir)"
[ "$(id -u)" -eq 0 ] || fail "installing the package needs root"
package="$(cd "$(dirname "$package")" && pwd)/$(basename "$package")"
# One package test at a time on a machine: two would install and remove the
# same package under each other.
exec 9>/run/lock/nodvarel-package-test.lock
flock --wait 600 9 || fail "another package test held the lock for 600 s"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/nodvarel-deb.XXXXXX")"
installed=false
cleanup() {
    if $installed; then
        DEBIAN_FRONTEND=noninteractive timeout 300 apt-get remove -y -o DPkg::Lock::Timeout=120 nodvarel \
            >/dev/null 2>&1 || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

# --- Control fields -----------------------------------------------------
field() { dpkg-deb --field "$package" "$1"; }
[ "$(field Package)" = nodvarel ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', the project's is $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
[ "$(basename "$package")" = "nodvarel_${version}_$(dpkg --print-architecture).deb" ] ||
    fail "the file is named $(basename "$package")"
[ -n "$(field Maintainer)" ] || fail "no Maintainer field"
description="$(field Description)"
[ "$(printf '%s\n' "$description" | wc -l)" -gt 2 ] || fail "the Description has no extended text: $description"
depends="$(field Depends)"
# The libraries the programs link, each as its package computed by
# dpkg-shlibdeps, and the font the window's text is set in.
for dependency in libc6 libstdc++6 libcairo2 libx11-6 libpng16-16 libfontconfig1 fonts-liberation2; do
    contains "$depends" "$dependency" "Depends"
done
contains "$depends" "libc6 (>= " "Depends (a versioned libc6, as dpkg-shlibdeps gives)"
pass "control fields: nodvarel $version, Depends: $depends"

# --- Contents: what cmake --install installs, stripped and compressed -----
DESTDIR="$scratch/stage" run_bounded cmake --install "$build_dir" --prefix /usr >/dev/null
(cd "$scratch/stage" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort) >"$scratch/staged.txt"
dpkg-deb --contents "$package" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | sort >"$scratch/packaged.txt"
if ! diff -u "$scratch/staged.txt" "$scratch/packaged.txt" >"$scratch/contents.diff"; then
    cat "$scratch/contents.diff" >&2
    fail "the package does not hold what cmake --install installs ('-' missing, '+' extra)"
fi
dpkg-deb --extract "$package" "$scratch/extracted"
for program in "${programs[@]}"; do
    contains "$(file -b "$scratch/extracted/usr/bin/$program")" ", stripped" "usr/bin/$program in the package"
    need_file "$scratch/extracted/usr/share/man/man1/$program.1.gz" "the man page of $program"
done
gzip -t "$scratch/extracted/usr/share/doc/nodvarel/changelog.gz" "$scratch"/extracted/usr/share/man/man1/*.gz
need_file "$scratch/extracted/usr/share/doc/nodvarel/copyright"
grep -q "Internet Topology Zoo" "$scratch/extracted/usr/share/doc/nodvarel/copyright" ||
    fail "the copyright file does not credit the Internet Topology Zoo"
pass "contents: $(wc -l <"$scratch/packaged.txt") files as cmake --install puts them, programs stripped, docs compressed"

# --- lintian ------------------------------------------------------------
set +e
lintian_output="$(timeout 300 lintian --fail-on error --display-info --tag-display-limit 0 "$package" 2>&1)"
lintian_status=$?
set -e
printf '%s\n' "$lintian_output" | grep -v '^$' | sed 's/^/lintian: /' || true
[ "$lintian_status" -ne 124 ] || fail "lintian did not end within 300 s"
[ "$lintian_status" -eq 0 ] || fail "lintian found errors (exit code $lintian_status)"
pass "lintian: no error"

# --- Installed, run and removed -----------------------------------------
apt_get() {
    DEBIAN_FRONTEND=noninteractive run_bounded_long apt-get -y -o DPkg::Lock::Timeout=120 "$@"
}
run_bounded_long() { PROGRAM_TIMEOUT=300 run_bounded "$@"; }

installed=true
apt_get install --no-install-recommends "$package" >"$scratch/apt-install.log"
[ "$(dpkg-query -W -f='${Status} ${Version}' nodvarel)" = "install ok installed $version" ] ||
    fail "after apt-get install: $(dpkg-query -W -f='${Status} ${Version}' nodvarel)"
check_versions /usr/bin "$version" "${programs[@]}"
for program in "${programs[@]}"; do
    [ "$(man -w "$program")" = "/usr/share/man/man1/$program.1.gz" ] || fail "man -w $program: $(man -w "$program")"
done
mkdir -p "$scratch/run"
cp /usr/share/nodvarel/examples/network.txt "$scratch/run/"
(cd "$scratch/run" && DISPLAY='' run_bounded nodvarel-snapshot --seed 1 --out trees.png >/dev/null)
check_bundled_reports "$scratch/run"
pass "installed with apt-get: --version, man pages and nodvarel-snapshot on the installed example"

apt_get remove nodvarel >"$scratch/apt-remove.log"
installed=false
status="$(dpkg-query -W -f='${Status}' nodvarel 2>/dev/null || true)"
case "$status" in
    "" | "unknown ok not-installed" | "deinstall ok not-installed" | "deinstall ok config-files") ;;
    *) fail "after apt-get remove the package is '$status'" ;;
esac
while read -r path; do
    [ ! -e "/$path" ] || fail "/$path is still there after apt-get remove"
done <"$scratch/packaged.txt"
for directory in /usr/share/nodvarel /usr/share/doc/nodvarel; do
    [ ! -e "$directory" ] || fail "$directory is still there after apt-get remove"
done
pass "removed with apt-get: no file of the package is left"
