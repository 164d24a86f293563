#!/usr/bin/env bash
# The cross-built Windows programs run under Wine, as on a Windows machine,
# and checked against the Linux build:
#
#   tests/windows/run-under-wine.sh LINUX_BUILD WINDOWS_BUILD
#
# 1. Every test program of WINDOWS_BUILD/tests (the GoogleTest programs,
#    named *_test.exe or *_tests.exe; the tools beside them are not run)
#    runs every one of its tests (the same tests the Linux build of that
#    program has) and passes.
# 2. nodvarel.exe starts in a scratch directory holding a copy of
#    examples/network.txt, and then once more in the same directory, over
#    the first start's reports made longer; each time its window appears
#    and shows the four panels;
#    it writes the four reports with CR LF line ends, which apart from those
#    are the Linux build's reports for the same groups; a close request
#    (WM_DELETE_WINDOW, as a window manager sends it) ends it with exit
#    code 0. The groups come from the Windows C runtime's rand seeded with
#    the clock; the Linux side draws the same groups (read back from the
#    Windows reports' member lines) through replay_rand, in the snapshot
#    tool, which also draws the reference picture at the window's size.
# 3. nodvarel.exe on Abilene.gml shows a window whose four panels have their
#    titles, and on a missing file one that says so in each panel, with no
#    map, ending with exit code 1.
# 4. nodvarel.exe --seed 5 on the bundled network: Space rewrites the
#    multicast reports and leaves the spanning tree's; a click on a node of
#    panel 2 adds it to network_broadcast1.txt and a second one removes it;
#    T over that panel rewrites that report; Ctrl+S writes
#    network_window.png and the title says so; Esc ends it with 0.
#
# Needs an X server on DISPLAY (make runs this under xvfb-run) and wine
# (Debian's wine64). The Wine prefix is private, kept in
# WINDOWS_BUILD/wine-prefix between runs (NODVAREL_WINEPREFIX to put it
# elsewhere); its services end with this script. Every step has a time
# limit. On a failure the scratch directory with the screenshots and logs
# is kept and named.
set -euo pipefail

[ $# -eq 2 ] || { echo "usage: $0 LINUX_BUILD WINDOWS_BUILD" >&2; exit 2; }
linux_build=$(cd "$1" && pwd)
windows_build=$(cd "$2" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

xprobe=$linux_build/tools/xprobe/xprobe
snapshot=$linux_build/nodvarel-snapshot
replay_rand=$linux_build/tests/windows/replay_rand.so
picture_check=$linux_build/tests/windows/check-window-picture
program=$windows_build/nodvarel.exe

# Seconds allowed for each step.
boot_limit=300
test_program_limit=1200
window_limit=60
exit_limit=30

for needed in "$xprobe" "$snapshot" "$replay_rand" "$picture_check" "$program"; do
  [ -e "$needed" ] || { echo "run-under-wine: $needed is missing (build both trees first)" >&2; exit 2; }
done
command -v wine >/dev/null || { echo "run-under-wine: wine is not installed (Debian package wine64)" >&2; exit 2; }
[ -n "${DISPLAY:-}" ] || { echo "run-under-wine: no X server (DISPLAY is not set); run it under xvfb-run" >&2; exit 2; }

export WINEPREFIX=${NODVAREL_WINEPREFIX:-$windows_build/wine-prefix}
export WINEDEBUG=-all
# No Mono or Gecko installer dialogs, no menu entries written into the home directory.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

stage=$(mktemp -d "${TMPDIR:-/tmp}/nodvarel-wine.XXXXXX")
failures=0
program_pid=

finish() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  timeout 30 wineserver -k 2>/dev/null || true
  if [ $failures -eq 0 ]; then
    rm -rf "$stage"
  else
    echo "run-under-wine: screenshots and logs kept in $stage" >&2
  fi
}
trap finish EXIT

fail() {
  echo "run-under-wine: $1" >&2
  failures=$((failures + 1))
}

seconds_since() {
  awk -v start="$1" -v now="$(date +%s.%N)" 'BEGIN { printf "%.1f s", now - start }'
}

# --- Wine, started with the X server up so that the first window opens ---

# A server of this prefix left by an earlier run that was killed would
# still hold that run's X display.
timeout 30 wineserver -k 2>/dev/null || true
started=$(date +%s.%N)
fresh=$([ -d "$WINEPREFIX" ] && echo "" || echo " (new prefix)")
if ! timeout --kill-after=10 $boot_limit wine wineboot --init >"$stage/wineboot.log" 2>&1; then
  cat "$stage/wineboot.log" >&2
  fail "wineboot did not finish within $boot_limit s"
  exit 1
fi
echo "run-under-wine: wineboot$fresh $(seconds_since "$started")"

# --- 1. The test programs ---

# Test names as "Suite.Name", one per line, from --gtest_list_tests.
# The tests a Linux test program lists, less the suite PosixOnly: those need
# a POSIX system (pipes, devices) and are left out of the Windows build.
listed_tests() {
  awk '/^[^ ]/ { suite = $1; next } /^  / && suite != "PosixOnly." { print suite $1 }'
}

test_programs=0
while read -r test_exe; do
  test_programs=$((test_programs + 1))
  name=${test_exe#"$windows_build"/}
  log=$stage/$(basename "$test_exe" .exe).log
  started=$(date +%s.%N)
  status=0
  failures_before=$failures
  # stdin from /dev/null: the loop reads the list of programs from its own.
  (cd "$stage" && timeout --kill-after=10 $test_program_limit wine "$test_exe") </dev/null >"$log" 2>&1 || status=$?
  ran=$(grep -E '^\[       OK \] ' "$log" | awk '{ print $4 }' | sort || true)
  count=$(grep -c . <<<"$ran" || true)
  if [ $status -ne 0 ]; then
    # Each failure with its message, then the list of failed tests.
    awk '/: Failure$/ { show = 1 } /^\[/ { show = 0 } show || /^\[  FAILED  \]/' "$log" | head -n 80 >&2
    grep -q '^\[  FAILED  \]' "$log" || tail -n 20 "$log" >&2
    fail "$name exited with $status$([ $status -eq 124 ] && echo " (no end within $test_program_limit s)")"
    continue
  fi
  if grep -q '^\[  SKIPPED \]' "$log"; then
    grep '^\[  SKIPPED \]' "$log" >&2
    fail "$name skipped tests"
  fi
  linux_exe=$linux_build/${name%.exe}
  if [ -x "$linux_exe" ]; then
    expected=$("$linux_exe" --gtest_list_tests </dev/null | listed_tests | sort)
    if [ "$ran" != "$expected" ]; then
      diff <(echo "$expected") <(echo "$ran") | sed 's/^</  only on Linux:/; s/^>/  only on Windows:/' | grep only >&2 || true
      fail "$name did not run the tests of the Linux build's $(basename "$linux_exe")"
    fi
  fi
  [ "$count" -gt 0 ] || fail "$name ran no test"
  if [ $failures -eq "$failures_before" ]; then
    echo "run-under-wine: $name: $count tests passed $(seconds_since "$started")"
  fi
done < <(find "$windows_build/tests" \( -name '*_test.exe' -o -name '*_tests.exe' \) | sort)
[ $test_programs -gt 0 ] || fail "no test programs (*_test.exe, *_tests.exe) in $windows_build/tests"

# --- 2. nodvarel.exe, twice in one directory ---

reports=(network_kruskal.txt network_broadcast1.txt network_broadcast2.txt network_broadcast3.txt)

# Every line of the file, the last one included, ends with CR LF, and no
# other CR is in it.
has_crlf_lines() {
  local file=$1 lf cr crlf
  lf=$(tr -cd '\n' <"$file" | wc -c)
  cr=$(tr -cd '\r' <"$file" | wc -c)
  crlf=$(grep -c $'\r$' "$file" || true)
  [ "$lf" -gt 0 ] && [ "$lf" -eq "$cr" ] && [ "$lf" -eq "$crlf" ] && [ "$(tail -c 1 "$file" | od -An -tx1 | tr -d ' ')" = 0a ]
}

# Waits for nodvarel.exe (program_pid) to end after a close request, at
# most exit_limit seconds: exit_status is then its exit code, or empty when
# it had to be killed.
wait_for_exit() {
  exit_status=
  for _ in $(seq $((exit_limit * 20))); do
    if ! kill -0 "$program_pid" 2>/dev/null; then
      exit_status=0
      wait "$program_pid" || exit_status=$?
      program_pid=
      return
    fi
    sleep 0.05
  done
  fail "nodvarel.exe, $1: did not end within $exit_limit s of the close request"
  kill "$program_pid" 2>/dev/null || true
  program_pid=
}

# One start of nodvarel.exe in directory run; start is its number, for the
# names of its screenshot, reference and logs.
check_start() {
  local run=$1 start=$2 started closed window width=892 height=573 exit_status report draws
  local shot=$stage/windows-$start.png picture=$stage/linux-$start.png reference=$stage/linux-run-$start
  local failures_before=$failures
  started=$(date +%s.%N)
  # wine execs the Wine loader, which runs the program in the same process:
  # the window's _NET_WM_PID is this pid. The waits below bound its time.
  (cd "$run" && exec wine "$program") </dev/null >"$stage/nodvarel-$start.stdout" 2>"$stage/nodvarel-$start.stderr" &
  program_pid=$!

  window=
  if window=$("$xprobe" wait --pid "$program_pid" --timeout $window_limit); then
    echo "run-under-wine: nodvarel.exe, start $start: window $window painted $(seconds_since "$started")"
    # The window is painted; a moment more for anything the paint left queued.
    sleep 0.5
    read -r width height < <("$xprobe" size --window "$window")
    "$xprobe" shot --window "$window" --out "$shot" || fail "start $start: no screenshot of the window"
    "$xprobe" close --window "$window" || fail "start $start: the close request could not be sent"
  else
    fail "nodvarel.exe, start $start: no painted window within $window_limit s"
  fi

  closed=$(date +%s.%N)
  wait_for_exit "start $start"
  if [ -n "$exit_status" ] && [ -n "$window" ]; then
    [ "$exit_status" -eq 0 ] || fail "nodvarel.exe, start $start: ended with exit code $exit_status after the close request"
    echo "run-under-wine: nodvarel.exe, start $start: ended with $exit_status $(seconds_since "$closed") after the close request"
  fi
  if [ -s "$stage/nodvarel-$start.stderr" ]; then
    cat "$stage/nodvarel-$start.stderr" >&2
    fail "nodvarel.exe, start $start: wrote to standard error"
  fi

  # The rand results that draw the groups of the Windows reports: per run
  # the size (k = rand() % 6 + 6), then the members in the order drawn
  # (node = rand() % N + 1).
  draws=
  for report in "${reports[@]:1}"; do
    [ -f "$run/$report" ] || continue
    draws+=$(tr -d '\r' <"$run/$report" | awk 'NR == 1 { printf "%d ", $1 - 6 } NR == 2 { for (i = 1; i <= NF; ++i) printf "%d ", $i - 1 }')
  done

  mkdir "$reference"
  cp "$source_dir/examples/network.txt" "$reference/"
  if ! NODVAREL_REPLAY_DRAWS=$draws LD_PRELOAD=$replay_rand timeout 60 "$snapshot" --file "$reference/network.txt" \
    --size "${width}x${height}" --out "$picture" >"$stage/snapshot-$start.log" 2>&1; then
    cat "$stage/snapshot-$start.log" >&2
    fail "start $start: the Linux snapshot tool could not draw the Windows run's groups (draws: $draws)"
  fi

  for report in "${reports[@]}"; do
    if [ ! -f "$run/$report" ]; then
      fail "nodvarel.exe, start $start: wrote no $report"
      continue
    fi
    has_crlf_lines "$run/$report" || fail "start $start: $report: not every line ends with CR LF"
    if ! tr -d '\r' <"$run/$report" | cmp -s - "$reference/$report"; then
      tr -d '\r' <"$run/$report" | diff -u --label "Linux build, same groups" --label "nodvarel.exe" \
        "$reference/$report" - >&2 || true
      fail "start $start: $report differs from the Linux build's for the same groups"
    fi
  done
  if [ $failures -eq "$failures_before" ]; then
    echo "run-under-wine: nodvarel.exe, start $start: ${reports[*]} have CR LF line ends and are the Linux build's"
  fi

  if [ -f "$shot" ] && [ -f "$picture" ]; then
    "$picture_check" "$shot" "$picture" || fail "start $start: the window's picture is not the Linux build's"
  fi
}

run=$stage/windows-run
mkdir "$run"
cp "$source_dir/examples/network.txt" "$run/"
check_start "$run" 1
# The second start writes over the first one's reports, made longer than
# any report first: nothing of them may remain.
for report in "${reports[@]}"; do
  [ -f "$run/$report" ] && head -c 2000 /dev/zero | tr '\0' 'x' >>"$run/$report"
done
check_start "$run" 2

# --- 3. nodvarel.exe on a network of its own map, and on a missing file ---

# nodvarel.exe with one argument in directory run, named name for its
# screenshot and logs: its window is checked alone by check-window-picture
# (with the given option), its exit code after the close request and its
# standard error against the expected ones.
check_other_start() {
  local name=$1 check=$2 expected_exit=$3 expected_errors=$4 argument=$5 window
  local shot=$stage/windows-$name.png errors=$stage/nodvarel-$name.stderr failures_before=$failures
  (cd "$run" && exec wine "$program" "$argument") </dev/null >"$stage/nodvarel-$name.stdout" 2>"$errors" &
  program_pid=$!
  if window=$("$xprobe" wait --pid "$program_pid" --timeout $window_limit); then
    sleep 0.5
    "$xprobe" shot --window "$window" --out "$shot" || fail "$name: no screenshot of the window"
    "$xprobe" close --window "$window" || fail "$name: the close request could not be sent"
  else
    fail "nodvarel.exe $argument: no painted window within $window_limit s"
  fi
  wait_for_exit "$argument"
  if [ -n "$exit_status" ] && [ "$exit_status" -ne "$expected_exit" ]; then
    fail "nodvarel.exe $argument: ended with exit code $exit_status, not $expected_exit"
  fi
  if [ "$(tr -d '\r' <"$errors")" != "$expected_errors" ]; then
    cat "$errors" >&2
    fail "nodvarel.exe $argument: standard error is not: $expected_errors"
  fi
  if [ -f "$shot" ]; then
    # shellcheck disable=SC2086 # check is an option or nothing
    "$picture_check" $check "$shot" || fail "nodvarel.exe $argument: the window's picture is wrong"
  fi
  if [ $failures -eq "$failures_before" ]; then
    echo "run-under-wine: nodvarel.exe $argument: its window as it should be, exit code $expected_exit"
  fi
}

# The titles of a computed map are drawn in a font of their own; the
# default font's cell would be a dash on its finer grid.
cp "$source_dir/tests/data/topologies/Abilene.gml" "$run/"
check_other_start abilene "" 0 "" Abilene.gml
check_other_start missing --load-failure 1 \
  "nodvarel: nothere.txt: Graph file can not be opened for reading: No such file or directory" nothere.txt

# --- 4. nodvarel.exe's keys: Space draws new groups, a click and T, Esc closes ---

# Waits until file differs from the copy before, at most 10 s; false when it did not.
changed_from() {
  local before=$1 file=$2
  for _ in $(seq 100); do
    cmp -s "$before" "$file" || return 0
    sleep 0.1
  done
  return 1
}

# A click on the circle of the first node outside panel 2's group (the
# pointer moved there and button 1 pressed as a user would, through XTest)
# adds it to network_broadcast1.txt; a second click removes it again; T
# over that panel rewrites the report with another kind of tree.
check_click_and_t() {
  local window=$1 width height members outsider x y
  read -r width height < <("$xprobe" size --window "$window")
  members=$(tr -d '\r' <"$keys_run/network_broadcast1.txt" | sed -n 2p)
  outsider=1
  while [[ " $members " == *" $outsider "* ]]; do outsider=$((outsider + 1)); done
  # The bundled map's node corners (canvas units; the centre 10 further), panel 2 at x 600.
  local corner_x=(89 54 100 141 213 270 282 364 458 439 427 511 522 549)
  local corner_y=(86 202 289 161 174 287 147 133 133 288 43 46 205 109)
  x=$(((600 + ${corner_x[outsider - 1]} + 10) * width / 1200))
  y=$(((${corner_y[outsider - 1]} + 10) * height / 800))
  cp "$keys_run/network_broadcast1.txt" "$stage/keys-broadcast1-group.txt"
  xdotool mousemove --window "$window" "$x" "$y" click 1
  if changed_from "$stage/keys-broadcast1-group.txt" "$keys_run/network_broadcast1.txt" &&
    [ "$(tr -d '\r' <"$keys_run/network_broadcast1.txt" | sed -n 2p)" = "$members$outsider " ]; then
    echo "run-under-wine: nodvarel.exe --seed 5: a click on node $outsider added it to network_broadcast1.txt"
  else
    fail "nodvarel.exe --seed 5: a click on node $outsider at ($x, $y) did not add it to network_broadcast1.txt"
  fi
  cp "$keys_run/network_broadcast1.txt" "$stage/keys-broadcast1-joined.txt"
  xdotool click 1
  changed_from "$stage/keys-broadcast1-joined.txt" "$keys_run/network_broadcast1.txt" &&
    cmp -s "$stage/keys-broadcast1-group.txt" "$keys_run/network_broadcast1.txt" ||
    fail "nodvarel.exe --seed 5: a second click on node $outsider did not remove it from network_broadcast1.txt"
  "$xprobe" key --window "$window" t || fail "keys: T could not be sent"
  if changed_from "$stage/keys-broadcast1-group.txt" "$keys_run/network_broadcast1.txt"; then
    echo "run-under-wine: nodvarel.exe --seed 5: T rewrote network_broadcast1.txt with the shortest-path tree"
  else
    fail "nodvarel.exe --seed 5: T over panel 2 did not rewrite network_broadcast1.txt"
  fi
}

# Ctrl+S (through XTest, to the window under the pointer) writes
# network_window.png, a PNG of the client area's size, and the title says so.
check_ctrl_s() {
  local window=$1 saved=$keys_run/network_window.png title
  xdotool key ctrl+s
  for _ in $(seq 100); do
    [ -s "$saved" ] && break
    sleep 0.1
  done
  if [ ! -s "$saved" ]; then
    fail "nodvarel.exe --seed 5: Ctrl+S wrote no network_window.png within 10 s"
    return
  fi
  [ "$(head -c 8 "$saved" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    fail "nodvarel.exe --seed 5: network_window.png is no PNG"
  title=$("$xprobe" title --window "$window")
  [[ "$title" == "nodvarel - picture saved as "*network_window.png ]] ||
    fail "nodvarel.exe --seed 5: after Ctrl+S the title is: $title"
  echo "run-under-wine: nodvarel.exe --seed 5: Ctrl+S wrote network_window.png ($(wc -c <"$saved") bytes); title: $title"
}

keys_run=$stage/keys
mkdir -p "$keys_run"
cp "$source_dir/examples/network.txt" "$keys_run/"
(cd "$keys_run" && exec wine "$program" --seed 5) </dev/null >"$stage/nodvarel-keys.stdout" \
  2>"$stage/nodvarel-keys.stderr" &
program_pid=$!
if window=$("$xprobe" wait --pid "$program_pid" --timeout $window_limit); then
  cp "$keys_run/network_kruskal.txt" "$stage/keys-kruskal-before.txt"
  cp "$keys_run/network_broadcast1.txt" "$stage/keys-broadcast1-before.txt"
  "$xprobe" key --window "$window" space || fail "keys: Space could not be sent"
  redrawn=
  for _ in $(seq 100); do
    if ! cmp -s "$stage/keys-broadcast1-before.txt" "$keys_run/network_broadcast1.txt"; then
      redrawn=yes
      break
    fi
    sleep 0.1
  done
  [ -n "$redrawn" ] || fail "nodvarel.exe --seed 5: Space did not rewrite network_broadcast1.txt within 10 s"
  cmp -s "$stage/keys-kruskal-before.txt" "$keys_run/network_kruskal.txt" ||
    fail "nodvarel.exe --seed 5: Space changed network_kruskal.txt"
  check_click_and_t "$window"
  check_ctrl_s "$window"
  "$xprobe" key --window "$window" Escape || fail "keys: Esc could not be sent"
else
  fail "nodvarel.exe --seed 5: no painted window within $window_limit s"
fi
wait_for_exit "Esc"
if [ -n "$exit_status" ] && [ "$exit_status" -ne 0 ]; then
  fail "nodvarel.exe --seed 5: ended with exit code $exit_status after Esc, not 0"
elif [ -n "$exit_status" ]; then
  echo "run-under-wine: nodvarel.exe --seed 5: Space drew new groups, Esc ended it with 0"
fi

if [ $failures -gt 0 ]; then
  echo "run-under-wine: $failures problem(s)" >&2
  exit 1
fi
echo "run-under-wine: passed"
