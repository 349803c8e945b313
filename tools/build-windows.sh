#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Movira for 64-bit Windows on Debian 12 or 13 and writes
#   build-windows/Movira-<version>-setup.exe      the installer (NSIS)
#   build-windows/Movira-<version>-portable.zip   the folder to run from anywhere
#
#   tools/build-windows.sh [CMake options...]
#
# One toolchain whatever the host: a minimal Debian 13 root (debootstrap)
# with its mingw-w64 14 (POSIX threads), CMake and NSIS. Debian 12's own
# mingw-w64 headers cannot build the UI Automation of Qt 6.8 (their
# uiautomationcoreapi.h names a parameter "new"), and a static Qt must be
# linked with the compiler it was built with; so Qt and the program are built
# in that root, and the same Qt comes out on either host. Qt 6.8 is built
# from Debian 13's qt6-base source package: first its host tools (moc, rcc,
# uic ...) from the same source, then Qt itself for Windows, static, with
# what the program uses. Both are kept in a cache outside the source tree,
# $MOVIRA_WINDOWS_CACHE (default ~/.cache/movira-windows), in a folder named
# after Qt's Debian version and a hash of the options, the compilers and the
# toolchain file, so
# that they are built again only when missing or changed. The root is kept
# there too. The tests run under Wine on the host (test.sh's "windows" stage).
#
# MOVIRA_WINDOWS_BUILD_DIR chooses the build folder (build-windows/);
# MOVIRA_WINDOWS_STEPS="qt" builds Qt alone; MOVIRA_WINDOWS_TESTS=ON builds
# the tests as well. Needs root (debootstrap, mounts, chroot), or sudo.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
. "$repo/tools/lib.sh"

if [ "$(id -u)" -ne 0 ]; then
  exec sudo --preserve-env=MOVIRA_WINDOWS_CACHE,MOVIRA_WINDOWS_BUILD_DIR,MOVIRA_WINDOWS_STEPS,MOVIRA_WINDOWS_TESTS "$0" "$@"
fi
# The toolchain's root; Python for the licences' gathering.
movira_install_missing debootstrap python3
# The mounts below live in a mount namespace of this script's own: they go
# with it however it ends, and reach nothing else on the machine. Inside a
# chroot (tools/check-fresh-machine.sh) the root is no mount point whose
# propagation could be changed: there the mounts are taken down on exit
# (below), in the namespace the chroot's maker keeps for itself.
if [ -z "${MOVIRA_WINDOWS_NAMESPACE:-}" ] && mountpoint -q /; then
  exec env MOVIRA_WINDOWS_NAMESPACE=1 unshare --mount --propagation private "$0" "$@"
fi

cache="${MOVIRA_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/movira-windows}"
build="${MOVIRA_WINDOWS_BUILD_DIR:-$repo/build-windows}"
steps="${MOVIRA_WINDOWS_STEPS:-qt program package}"
mkdir -p "$cache" "$build"
cache="$(cd "$cache" && pwd)"
build="$(cd "$build" && pwd)"
jobs="$(nproc)"
log() { printf '[%s] %s\n' "$(date -u +%H:%M:%S)" "$*" >&2; }
# Runs a command with its output in a log file, whose end is shown when it fails.
logged() {
  local file="$1"
  shift
  if ! "$@" >"$file" 2>&1; then
    tail -n 40 "$file" >&2
    log "failed: $* (log: $file)"
    return 1
  fi
}

# --- The toolchain root ------------------------------------------------------
root_packages=(ca-certificates g++ g++-mingw-w64-x86-64-posix cmake ninja-build nsis dpkg-dev xz-utils googletest)
root="$cache/root-trixie"
root_key="trixie minbase"
mirror="$(movira_debian_mirror)"

if [ "$(cat "$root/.movira-root" 2>/dev/null)" != "$root_key" ]; then
  log "making the Debian 13 toolchain root ($root)"
  start=$SECONDS
  rm -rf --one-file-system "$root"
  debootstrap --variant=minbase --include=ca-certificates trixie "$root" "$mirror" \
    >"$cache/debootstrap.log" 2>&1 || {
    tail -n 20 "$cache/debootstrap.log" >&2
    log "debootstrap failed"
    exit 1
  }
  cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror trixie main
deb-src $mirror trixie main
deb ${mirror%/debian}/debian-security trixie-security main
deb-src ${mirror%/debian}/debian-security trixie-security main
deb $mirror trixie-updates main
deb-src $mirror trixie-updates main
EOF
  echo "$root_key" >"$root/.movira-root"
  log "root made in $((SECONDS - start)) s"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"

. "$repo/tools/windows/root.sh"
movira_enter_root "$root" "$repo" "$cache" "$build"

# --- Qt ------------------------------------------------------------------------
# What the program uses of Qt: Core, Gui, Widgets and Test, the windows,
# offscreen and minimal platforms, the Windows styles, the JPEG and PNG
# readers; no network, D-Bus, SQL, OpenGL or printing. Tablet events need
# the wintab headers Debian's tarball leaves out. Stack-clash protection and
# CET make mingw-w64's compiler fail on Windows' unwind tables (an internal
# compiler error in i386_pe_seh_unwind_emit): Windows has neither the probes
# nor the shadow stack that they are for in a MinGW program.
qt_options=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DFEATURE_static_runtime=ON
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
  -DFEATURE_dbus=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_concurrent=OFF
  -DFEATURE_xml=OFF -DFEATURE_printsupport=OFF -DFEATURE_opengl=OFF -DINPUT_opengl=no
  -DFEATURE_vulkan=OFF -DFEATURE_tabletevent=OFF -DFEATURE_icu=OFF -DFEATURE_direct2d=ON
  -DFEATURE_stack_clash_protection=OFF -DFEATURE_intelcet=OFF
)
# The host tools need only Qt Core.
host_options=(
  -DCMAKE_BUILD_TYPE=Release -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
  -DFEATURE_gui=OFF -DFEATURE_widgets=OFF -DFEATURE_dbus=OFF -DFEATURE_sql=OFF
  -DFEATURE_network=OFF -DFEATURE_testlib=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
  -DFEATURE_icu=OFF -DFEATURE_glib=OFF -DFEATURE_printsupport=OFF
)

movira_in_root apt-get update -qq >/dev/null
missing=()
for package in "${root_packages[@]}"; do
  movira_in_root dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  log "installing in the root: ${missing[*]}"
  logged "$cache/root-packages.log" movira_in_root env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
qt_version="$(movira_in_root apt-cache showsrc qt6-base | sed -n 's/^Version: //p' | sort -V | tail -n 1)"
[ -n "$qt_version" ] || {
  log "Debian 13's qt6-base source package is not to be had"
  exit 1
}
compiler="$(movira_in_root x86_64-w64-mingw32-g++-posix -dumpfullversion) $(movira_in_root g++ -dumpfullversion)"
qt_hash="$(printf '%s\n' "$qt_version" "$compiler" "${qt_options[@]}" "${host_options[@]}" \
  "$(sha256sum <"$repo/cmake/MinGWToolchain.cmake")" | sha256sum | cut -c1-12)"
qt="$cache/qt-$qt_version-$qt_hash"
export MOVIRA_QT_DIR="$qt/target" MOVIRA_QT_VERSION="$qt_version" MOVIRA_QT_SOURCE="$qt/source"

if [[ " $steps " == *" qt "* ]] && [ ! -e "$qt/.complete" ]; then
  log "building Qt $qt_version for Windows in $qt"
  start=$SECONDS
  rm -rf "$qt"
  mkdir -p "$qt/download"
  logged "$qt/download.log" movira_in_root bash -c \
    "cd '$qt/download' && apt-get source --download-only qt6-base='$qt_version'"
  logged "$qt/source.log" movira_in_root dpkg-source -x "$(ls "$qt"/download/qt6-base_*.dsc)" "$qt/source"
  log "host tools"
  logged "$qt/host-configure.log" movira_in_root cmake -G Ninja -S "$qt/source" -B "$qt/host-build" \
    -DCMAKE_INSTALL_PREFIX="$qt/host" "${host_options[@]}"
  logged "$qt/host-build.log" movira_in_root cmake --build "$qt/host-build" --parallel "$jobs"
  logged "$qt/host-install.log" movira_in_root cmake --install "$qt/host-build"
  log "Qt for Windows"
  logged "$qt/target-configure.log" movira_in_root cmake -G Ninja -S "$qt/source" -B "$qt/target-build" \
    -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/MinGWToolchain.cmake" \
    -DCMAKE_INSTALL_PREFIX="$qt/target" -DQT_HOST_PATH="$qt/host" "${qt_options[@]}"
  logged "$qt/target-build.log" movira_in_root cmake --build "$qt/target-build" --parallel "$jobs"
  logged "$qt/target-install.log" movira_in_root cmake --install "$qt/target-build"
  # What a binary's receiver needs of the source: kept, the build folders not.
  rm -rf "$qt/host-build" "$qt/target-build"
  touch "$qt/.complete"
  log "Qt built in $((SECONDS - start)) s"
fi
# Qt's Spanish texts of the same Qt, from Debian 13's package of them.
if [[ " $steps " == *" qt "* ]] && [ ! -e "$qt/translations/qtbase_es.qm" ]; then
  mkdir -p "$qt/download" "$qt/translations"
  logged "$qt/translations.log" movira_in_root bash -c \
    "cd '$qt/download' && apt-get download qt6-translations-l10n &&
     dpkg-deb -x qt6-translations-l10n_*.deb '$qt/translations-package'"
  cp "$(find "$qt/translations-package" -name qtbase_es.qm | head -n 1)" "$qt/translations/"
  rm -rf "$qt/translations-package"
fi
[[ " $steps " == *" program "* ]] || exit 0

# --- The program -------------------------------------------------------------
[ -e "$qt/.complete" ] || {
  log "Qt for Windows is not built ($qt)"
  exit 1
}
version="$(sed -n 's/^project(Movira VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")"
log "Movira $version for Windows in $build"
# Debian's Qt leaves its plugins out of find_package(Qt6) unless asked
# (enable_skip_plugins.patch): a static program links its platforms, styles
# and image readers through them.
# Qt's toolchain file loads the compiler's after its own: this tree's, not
# the one of the tree that Qt was built from.
logged "$build/configure.log" movira_in_root cmake -G Ninja -S "$repo" -B "$build" \
  -DCMAKE_TOOLCHAIN_FILE="$qt/target/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$repo/cmake/MinGWToolchain.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DMOVIRA_BUILD_TESTS="${MOVIRA_WINDOWS_TESTS:-OFF}" \
  -DMOVIRA_QT_TRANSLATIONS="$qt/translations/qtbase_es.qm" -DQT_SKIP_AUTO_PLUGIN_INCLUSION=OFF \
  -DMOVIRA_QT_SOURCE="$qt/source" \
  -DMOVIRA_QT_DEBIAN_VERSION="$qt_version" "$@"
logged "$build/build.log" movira_in_root cmake --build "$build" --parallel "$jobs"
[[ " $steps " == *" package "* ]] || exit 0

# --- The installer and the portable folder -------------------------------------
stage="$build/stage"
rm -rf "$stage"
logged "$build/install.log" movira_in_root cmake --install "$build" --prefix "$stage"
# The licences of the runtime that the root's compiler linked in are that
# root's.
MOVIRA_TOOLCHAIN_ROOT="$root" "$repo/tools/windows/gather-licenses.sh" "$stage" "$qt/source" "$qt_version"
setup="$build/Movira-$version-setup.exe"
logged "$build/nsis.log" movira_in_root makensis -V2 -INPUTCHARSET UTF8 \
  -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$setup" \
  -DICON="$repo/resources/movira.ico" "$repo/packaging/windows/Movira.nsi"
portable="$build/Movira-$version-portable.zip"
rm -rf "$build/portable" "$portable"
mkdir -p "$build/portable"
cp -a "$stage" "$build/portable/Movira-$version"
(cd "$build/portable" && cmake -E tar cf "$portable" --format=zip "Movira-$version")
rm -rf "$build/portable"
log "wrote $setup ($(stat -c %s "$setup") bytes) and $portable ($(stat -c %s "$portable") bytes)"

