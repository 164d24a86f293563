#!/usr/bin/env bash
# The install as a user gets it: `cmake --install` into a staging directory
# (DESTDIR), then everything run from there.
#
#   staged_install_test.sh BUILD_DIR SOURCE_DIR VERSION PROGRAMS XPROBE
#
# PROGRAMS: the programs the build installs, separated by commas. Checks, in
# order: the installed files are exactly the expected ones; the icon is the
# window icon; the menu entry validates and names an installed program and
# icon; every man page renders without a warning and documents exactly the
# options its program's --help lists; --version and --help; the snapshot
# tool (and the study tool) headless on the installed examples; nodvarel's
# window from the menu entry's command line and from a directory holding
# network.txt.
set -euo pipefail

[ $# -eq 5 ] || { echo "usage: $0 BUILD_DIR SOURCE_DIR VERSION PROGRAMS XPROBE" >&2; exit 2; }
if [ -z "${DISPLAY:-}" ]; then
    exec timeout 900 xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" "$0" "$@"
fi
build_dir="$(cd "$1" && pwd)"
source_dir="$(cd "$2" && pwd)"
version="$3"
IFS=, read -r -a programs <<<"$4"
xprobe="$5"
# shellcheck source=packaging/tests/test_helpers.sh
. "$(dirname "$0")/test_helpers.sh"

scratch="$(mktemp -d "${TMPDIR:-/tmp}/nodvarel-install.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
stage="$scratch/stage"
DESTDIR="$stage" run_bounded cmake --install "$build_dir" --prefix /usr >/dev/null
root="$stage/usr"
bin="$root/bin"
examples="$root/share/nodvarel/examples"
pass "cmake --install with DESTDIR=$stage"

# --- The installed files: exactly these, nothing elsewhere -----------------
expected="$scratch/expected.txt"
{
    for program in "${programs[@]}"; do
        echo "usr/bin/$program"
        echo "usr/share/man/man1/$program.1.gz"
    done
    echo usr/share/applications/nodvarel.desktop
    echo usr/share/icons/hicolor/48x48/apps/nodvarel.png
    echo usr/share/doc/nodvarel/copyright
    echo usr/share/doc/nodvarel/changelog.gz
    (cd "$source_dir/examples" && find . -type f | sed 's|^\./|usr/share/nodvarel/examples/|')
} | sort >"$expected"
(cd "$stage" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort) >"$scratch/installed.txt"
if ! diff -u "$expected" "$scratch/installed.txt" >"$scratch/layout.diff"; then
    cat "$scratch/layout.diff" >&2
    fail "the installed files differ from the expected ones ('-' missing, '+' unexpected)"
fi
for program in "${programs[@]}"; do
    [ -x "$bin/$program" ] || fail "$bin/$program is not executable"
done
diff -r "$source_dir/examples" "$examples" >/dev/null || fail "the installed examples differ from examples/"
pass "installed files: $(wc -l <"$expected"), as expected"

# --- The icon: the window icon's image -----------------------------------
icon="$root/share/icons/hicolor/48x48/apps/nodvarel.png"
contains "$(file -b "$icon")" "PNG image data, 48 x 48" "$icon"
python3 "$source_dir/tools/make_icon.py" --out "$scratch/icon.ico" --preview "$scratch/icon.png" >/dev/null
cmp -s "$scratch/icon.ico" "$source_dir/resources/nodvarel.ico" ||
    fail "tools/make_icon.py no longer draws resources/nodvarel.ico: redraw both icons"
# The header and the uncompressed rows of a PNG file: the same pixels,
# whatever zlib compressed them.
png_pixels() {
    python3 - "$1" <<'EOF'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
chunks, at = {}, 8
while at < len(data):
    length, kind = struct.unpack(">I4s", data[at:at + 8])
    chunks[kind] = chunks.get(kind, b"") + data[at + 8:at + 8 + length]
    at += 12 + length
sys.stdout.buffer.write(chunks[b"IHDR"] + zlib.decompress(chunks[b"IDAT"]))
EOF
}
[ "$(png_pixels "$scratch/icon.png" | md5sum)" = "$(png_pixels "$icon" | md5sum)" ] ||
    fail "the installed icon is not the image of resources/nodvarel.ico: rewrite packaging/nodvarel.png with tools/make_icon.py --preview"
pass "the icon is the 48 x 48 window icon"

# --- The menu entry -------------------------------------------------------
desktop="$root/share/applications/nodvarel.desktop"
validation="$(desktop-file-validate "$desktop" 2>&1)" || fail "desktop-file-validate: $validation"
[ -z "$validation" ] || fail "desktop-file-validate has remarks: $validation"
exec_line="$(sed -n 's/^Exec=//p' "$desktop")"
[ "$exec_line" = "nodvarel --example" ] || fail "the menu entry runs '$exec_line', not 'nodvarel --example'"
[ -x "$bin/${exec_line%% *}" ] || fail "the menu entry's program ${exec_line%% *} is not installed"
icon_name="$(sed -n 's/^Icon=//p' "$desktop")"
[ "$icon_name.png" = "$(basename "$icon")" ] || fail "the menu entry's icon '$icon_name' is not the installed $icon"
pass "the menu entry validates and runs an installed program with the installed icon"

# --- Man pages --------------------------------------------------------------
# Long options as they stand in a text; in a rendered man page's OPTIONS
# section, the options that open an entry.
long_options() { grep -oE -- '--[a-z][a-z-]*' | sort -u; }
options_section() { sed -n '/^OPTIONS$/,/^[A-Z]/p' | grep -E '^       --' | long_options; }
for program in "${programs[@]}"; do
    page="$root/share/man/man1/$program.1.gz"
    warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 timeout 30 man --warnings=all -E UTF-8 -l "$page" 2>&1 >/dev/null)" ||
        fail "man -l $page failed: $warnings"
    [ -z "$warnings" ] || fail "man --warnings on $page: $warnings"
    warnings="$(zcat "$page" | groff -ww -man -z 2>&1)"
    [ -z "$warnings" ] || fail "groff -ww on $page: $warnings"
    zcat "$page" | head -n 1 | grep -q "\"$program $version\"\\|\"nodvarel $version\"" ||
        fail "$page does not name version $version in its title line"
    text="$(zcat "$page" | LC_ALL=C groff -man -Tascii -P-cbou 2>/dev/null)"
    help_options="$(PROGRAM_TIMEOUT=10 run_bounded "$bin/$program" --help | long_options)"
    page_options="$(printf '%s\n' "$text" | options_section)"
    [ "$help_options" = "$page_options" ] ||
        fail "$program: --help lists the options [$(tr '\n' ' ' <<<"$help_options")]," \
            "its man page [$(tr '\n' ' ' <<<"$page_options")]"
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" EXAMPLES; do
        printf '%s\n' "$text" | grep -qx "$section" || fail "$page has no $section section"
    done
done
pass "man pages render without warnings and document every option of --help: ${programs[*]}"

check_versions "$bin" "$version" "${programs[@]}"

# --- The snapshot tool, headless, on the installed examples ---------------
# The same seed gives the same reports and picture as the build tree's
# program: installing (and stripping) changes nothing.
run_snapshot() {  # BINARY DIR
    mkdir -p "$2"
    cp "$examples/network.txt" "$2/"
    (cd "$2" && DISPLAY='' run_bounded "$1" --file network.txt --seed 1 --out trees.png >/dev/null)
}
run_snapshot "$bin/nodvarel-snapshot" "$scratch/snapshot-installed"
run_snapshot "$build_dir/nodvarel-snapshot" "$scratch/snapshot-built"
contains "$(file -b "$scratch/snapshot-installed/trees.png")" "PNG image data, 900 x 600" "the snapshot"
check_bundled_reports "$scratch/snapshot-installed"
diff -r "$scratch/snapshot-built" "$scratch/snapshot-installed" >/dev/null ||
    fail "the installed nodvarel-snapshot and the build tree's give different reports or pictures for seed 1"
pass "nodvarel-snapshot without a display on the installed network.txt, as the build tree's"

for network in "$examples"/*.gml "$examples"/*.edges; do
    [ -f "$network" ] || continue
    name="$(basename "$network")"
    dir="$scratch/snapshot-$name"
    mkdir -p "$dir" && cp "$network" "$dir/"
    (cd "$dir" && DISPLAY='' run_bounded "$bin/nodvarel-snapshot" --file "$name" --weight hops --seed 1 \
        --out trees.png >/dev/null)
    need_file "$dir/trees.png" "the picture of $name"
    need_file "$dir/${name%.*}_kruskal.txt" "the spanning-tree report of $name"
    pass "nodvarel-snapshot on the installed $name"
done

if [[ " ${programs[*]} " == *" nodvarel-study "* ]]; then
    dir="$scratch/study"
    mkdir -p "$dir" && cp "$examples/network.txt" "$dir/"
    (cd "$dir" && DISPLAY='' run_bounded "$bin/nodvarel-study" --file network.txt --sizes 6-7 --groups 20 --seed 1 \
        --threads 2 --out study.csv >/dev/null)
    [ "$(head -n 1 "$dir/study.csv")" = "network,size,group,tree,members,source,cost,links,max_delay,mean_delay" ] ||
        fail "the installed nodvarel-study wrote no CSV header: $(head -n 1 "$dir/study.csv")"
    for size in 6 7; do
        grep -q "^$size,1," "$dir/study.csv" || fail "the installed nodvarel-study wrote no row for a group of $size"
    done
    pass "nodvarel-study on the installed network.txt"
fi

# --- nodvarel's window ------------------------------------------------------
# run_window SHOT DIR COMMAND...: COMMAND (starting with env) runs in DIR; its
# window must appear painted and end the program with 0 on a close request.
run_window() {
    local shot="$1" dir="$2" pid window status
    shift 2
    (cd "$dir" && exec "$@" >"$scratch/window.out" 2>&1) &
    pid=$!
    if ! window="$("$xprobe" wait --pid "$pid" --timeout 20)"; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        fail "no painted window from: $* ($(cat "$scratch/window.out"))"
    fi
    "$xprobe" shot --window "$window" --out "$build_dir/$shot" || fail "cannot take a screenshot of $*"
    "$xprobe" close --window "$window" || fail "cannot send the close request to $*"
    for _ in $(seq 1 150); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill -9 "$pid"
        fail "$* did not end within 15 s of the close request"
    fi
    set +e
    wait "$pid"
    status=$?
    set -e
    [ "$status" -eq 0 ] || fail "$* ended with exit code $status after the close request: $(cat "$scratch/window.out")"
}

# The menu entry's command line, with XDG_DATA_HOME set, empty, relative
# (which the XDG rules ignore) and unset: the example and its reports go to
# the per-user folder, never into the working directory or the home folder
# itself.
for case in set empty relative unset; do
    home="$scratch/home-$case"
    cwd="$scratch/cwd-$case"
    mkdir -p "$home" "$cwd"
    case "$case" in
        set) data="$scratch/data-$case"; environment=(env HOME="$home" XDG_DATA_HOME="$data") ;;
        empty) data="$home/.local/share"; environment=(env HOME="$home" XDG_DATA_HOME=) ;;
        relative) data="$home/.local/share"; environment=(env HOME="$home" XDG_DATA_HOME=data) ;;
        unset) data="$home/.local/share"; environment=(env -u XDG_DATA_HOME HOME="$home") ;;
    esac
    run_window "install-test-example.png" "$cwd" "${environment[@]}" "$bin/nodvarel" --example
    cmp -s "$examples/network.txt" "$data/nodvarel/network.txt" ||
        fail "--example with XDG_DATA_HOME $case: $data/nodvarel/network.txt is not the installed example"
    check_bundled_reports "$data/nodvarel"
    [ -z "$(ls -A "$cwd")" ] || fail "--example wrote into its working directory: $(ls -A "$cwd")"
    stray="$(find "$home" -maxdepth 1 -name 'network*')"
    [ -z "$stray" ] || fail "--example wrote into the home folder: $stray"
    pass "nodvarel --example with XDG_DATA_HOME $case: window, close, exit 0, reports in $data/nodvarel"
done

# Started by hand without arguments in a directory holding network.txt.
by_hand="$scratch/by-hand"
mkdir -p "$by_hand" && cp "$examples/network.txt" "$by_hand/"
run_window "install-test-by-hand.png" "$by_hand" env HOME="$scratch/home-set" "$bin/nodvarel"
check_bundled_reports "$by_hand"
pass "nodvarel without arguments in a directory with network.txt: window, close, exit 0, reports there"

# A network of the Topology Zoo named on the command line: its own reports,
# the nodes report among them, beside it.
if [ -f "$examples/Abilene.gml" ]; then
    zoo="$scratch/zoo"
    mkdir -p "$zoo" && cp "$examples/Abilene.gml" "$zoo/"
    run_window "install-test-abilene.png" "$scratch/cwd-set" env HOME="$scratch/home-set" "$bin/nodvarel" \
        "$zoo/Abilene.gml"
    for report in kruskal broadcast1 broadcast2 broadcast3 nodes; do
        need_file "$zoo/Abilene_$report.txt" "a report of the installed Abilene.gml"
    done
    pass "nodvarel on the installed Abilene.gml: window, close, exit 0, five reports beside it"
fi

echo "The installed programs work; screenshots: $build_dir/install-test-*.png"
