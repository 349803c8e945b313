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
# Wine and its fonts, a display, the check of the release (Python) and what
# its own test builds with (MinGW-w64, for 64 and 32 bits), the installer's
# round (xdotool, ImageMagick, Tesseract with Spanish).
movira_install_missing wine wine64 fonts-wine xvfb openbox x11-utils python3 \
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-x86-64 \
  binutils-mingw-w64-i686 xdotool imagemagick tesseract-ocr tesseract-ocr-spa
movira_require wine wineserver Xvfb openbox xprop ctest

movira_work_dir
movira_start_xvfb 1280x1024
movira_start_openbox

start=$SECONDS
# The prefix starts in the locale most tests run under (Wine writes the
# settings of the locale it was made in into its registry).
LANG=es_MX.UTF-8 LC_ALL=es_MX.UTF-8 movira_start_wine "$MOVIRA_WORK/prefix"
echo "Wine prefix ready in $((SECONDS - start)) s" >&2

ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 600 "$@"
