#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Windows programs of the Windows start-up benchmark (this
# folder's CMakeLists.txt) as tools/build-windows.sh builds Movira.exe: in
# its Debian 13 toolchain root, with the toolchain file of Qt that the given
# Windows build was configured with, so that the bare Qt window gets exactly
# the Qt that Movira.exe has.
#
#   bench/windows/build.sh WINDOWS_BUILD_FOLDER BENCH_BUILD_FOLDER
#
# The root and Qt must be there already (tools/build-windows.sh makes them);
# nothing is installed in the root. Needs root (mounts, chroot), or sudo.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"

if [ "$(id -u)" -ne 0 ]; then
  exec sudo "$0" "$@"
fi
# The mounts live in a mount namespace of this script's own, and go with it;
# inside a chroot, whose root is no mount point, they are taken down on exit
# instead, as tools/build-windows.sh does.
if [ -z "${MOVIRA_BENCH_NAMESPACE:-}" ] && mountpoint -q /; then
  exec env MOVIRA_BENCH_NAMESPACE=1 unshare --mount --propagation private "$0" "$@"
fi
[ $# -eq 2 ] || {
  echo "usage: $0 WINDOWS_BUILD_FOLDER BENCH_BUILD_FOLDER" >&2
  exit 2
}
windows_build="$(cd "$1" && pwd)"
mkdir -p "$2"
build="$(cd "$2" && pwd)"

toolchain="$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$windows_build/CMakeCache.txt" 2>/dev/null)"
qt="${toolchain%/target/lib/cmake/Qt6/qt.toolchain.cmake}"
cache="$(dirname "$qt")"
root="$cache/root-trixie"
if [ -z "$toolchain" ] || [ ! -e "$qt/.complete" ] || [ ! -x "$root/usr/bin/cmake" ]; then
  echo "$windows_build is no configured Windows build with its Qt and toolchain root" \
    "(tools/build-windows.sh makes one)" >&2
  exit 1
fi

. "$repo/tools/windows/root.sh"
movira_enter_root "$root" "$repo" "$cache" "$build"

# Qt's toolchain file loads the MinGW one by the path of the source tree Qt
# was built from; this tree's copy is the one mounted here. Debian's Qt
# leaves its plugins out of find_package(Qt6) unless asked: the static
# programs link their platform, style and image readers through them.
if ! movira_in_root cmake -G Ninja -S "$repo/bench/windows" -B "$build" \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQT_CHAINLOAD_TOOLCHAIN_FILE="$repo/cmake/MinGWToolchain.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DQT_SKIP_AUTO_PLUGIN_INCLUSION=OFF >"$build/configure.log" 2>&1; then
  tail -n 30 "$build/configure.log" >&2
  exit 1
fi
movira_in_root cmake --build "$build" --parallel "$(nproc)"
