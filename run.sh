#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what the program needs, builds it (without its tests) and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
build="${MOVIRA_BUILD_DIR:-$root/build}"
"$root/tools/install-dependencies.sh" run
# A new build tree leaves the tests out; one that ./test.sh has set up keeps
# them configured, and only the program's own target is built.
options=()
[ -f "$build/CMakeCache.txt" ] || options=(-DMOVIRA_BUILD_TESTS=OFF)
MOVIRA_BUILD_TARGET=Movira "$root/tools/build.sh" "${options[@]}"
# Without a display that answers, the program itself names the one it could
# not reach, in Spanish and English, and ends with exit code 2.
exec "$build/app/Movira"
