#!/usr/bin/env bash
# Installs the Debian packages that are missing, for one of two uses:
#
#   tools/install-deps.sh run    what building and running nodvarel needs (make run)
#   tools/install-deps.sh test   everything: the tests, the Windows build, the
#                                checks and the benchmarks (make test; the default)
#
# As root it runs apt-get itself; otherwise it prints the command to run.
# A package that only the tests or tools need goes into test_packages; the
# run list stays as small as the program allows.
set -euo pipefail

mode=${1:-test}

run_packages=(
  cmake make g++ pkg-config
  libx11-dev libcairo2-dev libpng-dev libfontconfig-dev fonts-liberation2
)

test_packages=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth openbox xdotool
  g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64
  wine wine64
  clang libclang-rt-14-dev valgrind hyperfine
  graphviz
  python3 python3-networkx python3-matplotlib
  dpkg-dev file lintian desktop-file-utils man-db groff-base unzip
)

case "$mode" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
else
  echo "Missing Debian packages. Install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
