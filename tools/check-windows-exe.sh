#!/usr/bin/env bash
# Checks the cross-built Windows program without running it:
#   tools/check-windows-exe.sh build-windows/nodvarel.exe [other.exe ...]
# The first file must be a 64-bit (PE32+) program of the Windows GUI
# subsystem (2) that carries icon resource 101 (an RT_GROUP_ICON entry with
# ID 101) and imports, among the window system's libraries, from USER32.dll
# and GDI32.dll only. Every file, the first and the others (the test
# programs), may import only from the system's own DLLs: a MinGW runtime DLL
# among them means the runtime was not linked statically.
set -euo pipefail

objdump=${OBJDUMP:-x86_64-w64-mingw32-objdump}
[ $# -ge 1 ] || { echo "usage: $0 program.exe [other.exe ...]" >&2; exit 2; }

failures=0
fail() {
  echo "$1: $2" >&2
  failures=$((failures + 1))
}

# The DLLs a file imports, one per line, as the import table spells them.
imported_dlls() {
  awk '/^[[:space:]]*DLL Name:/ { print $3 }' <<<"$1"
}

# The system's DLLs: the window system's two, the kernel and C runtime
# (msvcrt, or the UCRT through ucrtbase and its api-ms-win-crt-* sets), and
# COM (ole32), through which the Windows Imaging Component's PNG encoder is
# reached.
check_imports() {
  local file=$1 dump=$2 dll
  while read -r dll; do
    case ${dll,,} in
      user32.dll | gdi32.dll | kernel32.dll | msvcrt.dll | ucrtbase.dll | api-ms-win-crt-*.dll | ole32.dll) ;;
      *) fail "$file" "imports from $dll" ;;
    esac
  done < <(imported_dlls "$dump")
}

# The IDs of the names under one resource type: objdump prints the .rsrc
# tree as a type table, a name table per type and a language table per name,
# each level indented two more columns than the one above.
resource_ids() {
  local type=$1 depth id current=-1
  while read -r depth id; do
    if [ "$depth" -eq 1 ]; then
      current=$((16#$id))
    elif [ "$depth" -eq 2 ] && [ "$current" -eq "$type" ]; then
      echo $((16#$id))
    fi
  done < <(awk '
    /^The \.rsrc Resource Directory section:/ { inside = 1; next }
    inside && /Entry: ID: 0x/ {
      indent = $0; sub(/^[0-9a-f]+/, "", indent); match(indent, /^ +/)
      id = $0; sub(/.*Entry: ID: 0x/, "", id); sub(/,.*/, "", id)
      print (RLENGTH - 1) / 2, id
    }' <<<"$2")
}

gui=1
for file in "$@"; do
  if [ ! -f "$file" ]; then
    fail "$file" "no such file"
    gui=0
    continue
  fi
  dump=$("$objdump" -p "$file")
  grep -Eq '^Magic[[:space:]]+020b[[:space:]]+\(PE32\+\)' <<<"$dump" || fail "$file" "not a PE32+ (64-bit) image"
  check_imports "$file" "$dump"
  if [ $gui -eq 1 ]; then
    grep -Eq '^Subsystem[[:space:]]+00000002[[:space:]]+\(Windows GUI\)' <<<"$dump" \
      || fail "$file" "subsystem is not Windows GUI (2): $(grep -E '^Subsystem' <<<"$dump" | tr -s '\t ' ' ')"
    resource_ids 14 "$dump" | grep -qx 101 || fail "$file" "no icon resource 101 (RT_GROUP_ICON)"
    imported_dlls "$dump" | grep -qix user32.dll || fail "$file" "does not import from USER32.dll"
    imported_dlls "$dump" | grep -qix gdi32.dll || fail "$file" "does not import from GDI32.dll"
  fi
  gui=0
done

if [ $failures -gt 0 ]; then
  echo "Windows build check failed ($failures problem(s))" >&2
  exit 1
fi
echo "Windows build check passed: $*"
