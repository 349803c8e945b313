#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the tests of the Windows build (tools/build-windows.sh with
# MOVIRA_WINDOWS_TESTS=ON) under Wine, as test.sh's "windows" stage does:
#
#   tools/windows/run-tests.sh [BUILD FOLDER] [CTEST ARGUMENTS...]
#
# A fresh 64-bit Wine prefix in a scratch folder, with Wine's own fonts where
# its programs look for them (Debian's Wine keeps them elsewhere) and its
# wineserver started first and kept until the end: started by the first test
# instead, it would hold that test's output open and CTest would wait for it.
# A virtual X server with openbox for the tests on Wine's windows platform.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
. "$repo/tools/lib.sh"
build="${1:-$repo/build-windows}"
shift || true
movira_require wine wineserver Xvfb openbox xprop ctest

movira_work_dir
movira_start_xvfb 1280x1024
movira_start_openbox

export WINEPREFIX="$MOVIRA_WORK/prefix" WINEARCH=win64 WINEDEBUG=-all
# Neither Mono nor Gecko: nothing here needs .NET or a web view, and Wine
# would offer to download them.
export WINEDLLOVERRIDES="mscoree,mshtml="
start=$SECONDS
mkdir -p "$WINEPREFIX"
wineserver -p
trap 'wineserver -k 2>/dev/null || true; movira_cleanup' EXIT
wineboot -i >"$MOVIRA_WORK/wineboot.log" 2>&1 || {
  cat "$MOVIRA_WORK/wineboot.log" >&2
  exit 1
}
cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
echo "Wine prefix ready in $((SECONDS - start)) s" >&2

ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 600 "$@"
