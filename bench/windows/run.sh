#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build's start-up benchmark, under Wine on a virtual X server
# with openbox, and the sizes of what a Windows user downloads and gets:
#
#   bench/windows/run.sh [-- options for movira_wine_startup_bench]
#
#   start-up  Movira.exe against a bare Qt window of the same size built with
#             the same static Qt, and a bare Win32 window, in one fresh Wine
#             prefix and one X server, in rotating rounds: time from
#             CreateProcess until the window is on the X server with its
#             final pixels, the bare ones' own word of their first paint, and
#             the peak working set (GetProcessMemoryInfo) beside the Wine
#             process's VmHWM (WineStartupBench.cpp says how)
#   sizes     the installer, the portable zip, and the installed folder
#             (stage/, or the zip's contents where stage/ is not there)
#
# Movira.exe and the release come from a Windows build of
# tools/build-windows.sh: build-windows/, or $MOVIRA_WINDOWS_BUILD_DIR. The
# Windows programs of this folder are built into build-bench-windows/ (or
# $MOVIRA_BENCH_WINDOWS_BUILD_DIR) with that build's Qt, in its toolchain
# root (bench/windows/build.sh, which needs root or sudo); the side that
# watches the X server with the CMake preset bench, into build-bench/ (or
# $MOVIRA_BENCH_BUILD_DIR). The goals: Movira.exe painted within 1.2 times
# the bare Qt window; the installer at most 12 MB.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
. "$root/tools/lib.sh"
windows_build="${MOVIRA_WINDOWS_BUILD_DIR:-$root/build-windows}"
bench_windows_build="${MOVIRA_BENCH_WINDOWS_BUILD_DIR:-$root/build-bench-windows}"
build="${MOVIRA_BENCH_BUILD_DIR:-$root/build-bench}"
[ "${1:-}" = "--" ] && shift

if [ ! -f "$windows_build/Movira.exe" ] || [ ! -f "$windows_build/CMakeCache.txt" ]; then
  echo "No Windows build in $windows_build: tools/build-windows.sh makes one" \
    "(MOVIRA_WINDOWS_BUILD_DIR names another)" >&2
  exit 1
fi
windows_build="$(cd "$windows_build" && pwd)"

"$root/tools/install-dependencies.sh"
movira_install_missing wine wine64 fonts-wine xvfb xauth openbox x11-utils libx11-dev \
  libxdamage-dev python3

"$root/bench/windows/build.sh" "$windows_build" "$bench_windows_build"
cmake --preset bench -S "$root" -B "$build" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target movira_wine_startup_bench

echo "Machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) cores;" \
  "load average $(cut -d' ' -f1-3 /proc/loadavg); $(wine --version 2>/dev/null)"

# The same regional settings as bench/run.sh gives the Linux programs.
export LANG=es_MX.UTF-8 TZ=UTC
unset LC_ALL LANGUAGE

movira_work_dir
# The programs run from copies, so that a build of the same folder while the
# benchmark runs cannot change what it measures; each from the same folder.
programs="$MOVIRA_WORK/programs"
mkdir -p "$programs"
cp "$windows_build/Movira.exe" "$bench_windows_build/bare_qt_window.exe" \
  "$bench_windows_build/bare_win32_window.exe" "$bench_windows_build/startup_launcher.exe" \
  "$programs/"
echo "Movira.exe: $windows_build/Movira.exe, $(stat -c '%s bytes, built %y' "$windows_build/Movira.exe")," \
  "sha256 $(sha256sum "$programs/Movira.exe" | cut -c1-16)"

movira_start_xvfb 1280x1024
movira_start_openbox
start=$SECONDS
movira_start_wine "$MOVIRA_WORK/prefix"
# A program that crashes ends at once with the exception's code, which the
# benchmark prints beside its figures, instead of waiting behind Wine's crash
# dialog for a person to close it.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
echo "Wine prefix ready in $((SECONDS - start)) s"

# Wine's drive Z: is the Unix root.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
echo
"$build/bench/movira_wine_startup_bench" \
  --launcher "$(windows_path "$programs/startup_launcher.exe")" \
  --subject movira "Quirvel - Ostrivan" outside "$(windows_path "$programs/Movira.exe")" \
  --subject qt "Movira bare Qt window" reports "$(windows_path "$programs/bare_qt_window.exe")" \
  --subject win32 "Movira bare Win32 window" reports \
  "$(windows_path "$programs/bare_win32_window.exe")" \
  --goal qt 1.2 "$@"

# --- Sizes ----------------------------------------------------------------------
echo
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$windows_build/CMakeCache.txt")"
setup="$windows_build/Movira-$version-setup.exe"
portable="$windows_build/Movira-$version-portable.zip"
# Sizes in bytes, and in MB (10^6 bytes) and MiB beside them.
size() { python3 -c 'import sys; n = int(sys.argv[1]); print(f"{n} bytes ({n / 1e6:.2f} MB, {n / 2**20:.2f} MiB)")' "$1"; }
echo "Sizes of the release of $windows_build (version $version):"
if [ -f "$setup" ]; then
  bytes="$(stat -c %s "$setup")"
  verdict=MISSED
  [ "$bytes" -le 12000000 ] && verdict=met
  echo "  installer       $(basename "$setup"): $(size "$bytes")  $verdict (goal <= 12 MB)"
else
  echo "  installer       $(basename "$setup"): not there (tools/build-windows.sh writes it)"
fi
if [ -f "$portable" ]; then
  echo "  portable zip    $(basename "$portable"): $(size "$(stat -c %s "$portable")")"
else
  echo "  portable zip    $(basename "$portable"): not there"
fi
if [ -d "$windows_build/stage" ]; then
  echo "  installed folder stage/: $(size "$(find "$windows_build/stage" -type f -printf '%s\n' |
    awk '{ n += $1 } END { print n + 0 }')"), $(find "$windows_build/stage" -type f | wc -l) files;" \
    "Movira.exe $(size "$(stat -c %s "$windows_build/stage/Movira.exe")")"
elif [ -f "$portable" ]; then
  python3 - "$portable" <<'PY'
import sys, zipfile
entries = [e for e in zipfile.ZipFile(sys.argv[1]).infolist() if not e.is_dir()]
n = sum(e.file_size for e in entries)
print(f"  installed folder (the zip's contents, stage/ is not there): {n} bytes"
      f" ({n / 1e6:.2f} MB, {n / 2**20:.2f} MiB), {len(entries)} files")
PY
else
  echo "  installed folder: neither stage/ nor the portable zip is there;" \
    "Movira.exe alone $(size "$(stat -c %s "$windows_build/Movira.exe")")"
fi
