#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Movira with its tests and runs them all:
#  1. the normal build (build/, or $MOVIRA_BUILD_DIR) and its tests;
#  2. the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer
#     (CMake preset "asan", in build-asan/), where any finding fails the test;
#  3. each fuzz target for $MOVIRA_FUZZ_SECONDS seconds (20 by default, 0 to
#     skip) through tools/run-fuzzers.sh (clang, installed above, is needed);
#  4. the Windows build (tools/build-windows.sh, in build-windows/, with Qt
#     for Windows from its cache or built on the way) and its tests under
#     Wine (tools/windows/run-tests.sh): the core, widget and window tests,
#     what meets Windows itself, the release, its installer's whole round.
#  Tests that set no time limit of their own get one of 10 minutes.
# Every stage runs even when an earlier one fails; the exit status is non-zero
# when any of them failed. MOVIRA_TEST_STAGES names the stages to run, out of
# "tests sanitizers fuzzing windows" (all four by default).
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
cd "$root"
"$root/tools/install-dependencies.sh" test

# The limit of a test that sets none of its own (the GoogleTest cases, the
# format and SPDX checks): a hung test fails in minutes, not at CI's end. The
# test presets set the same.
default_timeout=600
failed=()
stages=" ${MOVIRA_TEST_STAGES:-tests sanitizers fuzzing windows} "
stage() {
  local key="$1" name="$2"
  shift 2
  [[ "$stages" == *" $key "* ]] || return 0
  local start=$SECONDS
  echo "=== $name"
  if ! "$@"; then
    failed+=("$name")
  fi
  echo "=== $name: $((SECONDS - start)) s"
}

normal() {
  "$root/tools/build.sh" -DMOVIRA_BUILD_TESTS=ON &&
    ctest --test-dir "${MOVIRA_BUILD_DIR:-$root/build}" --output-on-failure --parallel "$(nproc)" \
      --timeout "$default_timeout"
}

sanitized() {
  cmake --preset asan >/dev/null &&
    cmake --build --preset asan --parallel "$(nproc)" &&
    ctest --preset asan --parallel "$(nproc)"
}

fuzz() {
  local seconds="${MOVIRA_FUZZ_SECONDS:-20}"
  if [ "$seconds" -eq 0 ]; then
    echo "fuzzing skipped (MOVIRA_FUZZ_SECONDS=0)"
  elif ! command -v clang++ >/dev/null 2>&1; then
    # clang is one of the test dependencies installed above: missing, the
    # stage has not fuzzed anything and must not pass.
    echo "fuzzing failed: clang++ is not installed" >&2
    return 1
  else
    "$root/tools/run-fuzzers.sh" "$seconds"
  fi
}

windows() {
  MOVIRA_WINDOWS_TESTS=ON "$root/tools/build-windows.sh" &&
    "$root/tools/windows/run-tests.sh" "${MOVIRA_WINDOWS_BUILD_DIR:-$root/build-windows}"
}

stage tests "tests" normal
stage sanitizers "tests with AddressSanitizer and UndefinedBehaviorSanitizer" sanitized
stage fuzzing "fuzzing" fuzz
stage windows "the Windows build under Wine" windows

if [ ${#failed[@]} -gt 0 ]; then
  printf 'FAILED: %s\n' "${failed[@]}" >&2
  exit 1
fi
echo "=== all passed"
