#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds Movira in build/ (or $MOVIRA_BUILD_DIR); the arguments
# go to CMake's configure step. MOVIRA_BUILD_TARGET builds one target only.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${MOVIRA_BUILD_DIR:-$root/build}"
cmake --preset program -S "$root" -B "$build" "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)" ${MOVIRA_BUILD_TARGET:+--target "$MOVIRA_BUILD_TARGET"}
