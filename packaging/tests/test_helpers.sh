# shellcheck shell=bash
# Shared by the install tests (sourced): checks that stop the test with a
# message naming what was expected and what was found, and the checks both
# tests make of an installed tree.

# Seconds any one program may run before the test gives up on it.
PROGRAM_TIMEOUT=${PROGRAM_TIMEOUT:-60}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

pass() {
    echo "ok: $*"
}

need_file() {
    [ -f "$1" ] || fail "$1 is missing${2:+ ($2)}"
}

# contains TEXT WORD WHAT: TEXT holds WORD.
contains() {
    case "$1" in
        *"$2"*) ;;
        *) fail "$3: expected '$2' in: $1" ;;
    esac
}

# run_bounded COMMAND...: the command's standard output; its standard error
# goes to ours, and a failure or time-out stops the test.
run_bounded() {
    local output status
    set +e
    output="$(timeout --kill-after=5 "$PROGRAM_TIMEOUT" "$@")"
    status=$?
    set -e
    [ "$status" -ne 124 ] || fail "$* did not end within $PROGRAM_TIMEOUT s"
    [ "$status" -eq 0 ] || fail "$* ended with exit code $status: $output"
    printf '%s\n' "$output"
}

# check_versions BIN_DIR VERSION PROGRAM...: each program's --version names
# VERSION, and its --help exits with 0.
check_versions() {
    local bin="$1" version="$2" program output
    shift 2
    for program in "$@"; do
        output="$(PROGRAM_TIMEOUT=10 run_bounded "$bin/$program" --version)"
        contains "$output" "$version" "$program --version"
        PROGRAM_TIMEOUT=10 run_bounded "$bin/$program" --help >/dev/null
    done
    pass "--version names $version and --help works: $*"
}

# check_bundled_reports DIR: the spanning-tree report of the bundled network
# (the same tree whatever the groups) and the three multicast reports.
check_bundled_reports() {
    local dir="$1" i
    need_file "$dir/network_kruskal.txt" "the spanning-tree report"
    [ "$(tail -n 1 "$dir/network_kruskal.txt")" = "Total Cost : 9400" ] ||
        fail "$dir/network_kruskal.txt does not end with 'Total Cost : 9400': $(tail -n 1 "$dir/network_kruskal.txt")"
    [ "$(grep -c ' - .* : ' "$dir/network_kruskal.txt")" -eq 13 ] ||
        fail "$dir/network_kruskal.txt does not hold 13 links"
    for i in 1 2 3; do
        need_file "$dir/network_broadcast$i.txt" "multicast report $i"
        grep -q '^SourceNode: [0-9]' "$dir/network_broadcast$i.txt" ||
            fail "$dir/network_broadcast$i.txt names no source"
    done
}
