#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the tests of the Windows build (tools/build-windows.sh with
# MOVIRA_WINDOWS_TESTS=ON) under Wine, as test.sh's "windows" stage does:
#
#   tools/windows/run-tests.sh [BUILD FOLDER] [CTEST ARGUMENTS...]
#
# A fresh Wine prefix in a scratch folder (movira_start_wine, tools/lib.sh),
# and a virtual X server with openbox for the tests on Wine's windows
# platform.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
. "$repo/tools/lib.sh"
build="${1:-$repo/build-windows}"
shift || true
movira_require wine wineserver Xvfb openbox xprop ctest

movira_work_dir
movira_start_xvfb 1280x1024
movira_start_openbox

start=$SECONDS
movira_start_wine "$MOVIRA_WORK/prefix"
echo "Wine prefix ready in $((SECONDS - start)) s" >&2

ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 600 "$@"
