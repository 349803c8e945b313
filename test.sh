#!/usr/bin/env bash
# Installs what is missing, builds Movira with its tests and runs them all.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
"$root/tools/install-dependencies.sh"
"$root/tools/build.sh" -DMOVIRA_BUILD_TESTS=ON
ctest --test-dir "${MOVIRA_BUILD_DIR:-$root/build}" --output-on-failure --parallel "$(nproc)"
