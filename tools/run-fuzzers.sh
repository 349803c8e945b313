#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets of fuzz/ with clang and runs each one for a
# bounded time, one after the other, at the lowest priority.
#
#   tools/run-fuzzers.sh [SECONDS] [TARGET...]
#
# SECONDS per target (default 20); TARGET among strtofloat, floattostr,
# datefield, addmonths (default all). The build goes to build-fuzz (or
# $MOVIRA_FUZZ_BUILD_DIR). Each run starts from the committed seeds in
# fuzz/corpus/<target>/ plus what earlier runs found, kept in
# <build>/fuzz-corpus/<target>/; an input that breaks a property is saved in
# <build>/fuzz-findings/<target>/ and makes the script fail. Rerun one with
#   <build>/fuzz/fuzz_<target> <input file>
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${MOVIRA_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-20}"
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(strtofloat floattostr datefield addmonths)

if ! command -v clang++ >/dev/null 2>&1; then
  echo "run-fuzzers: clang++ is missing (Debian packages clang and libclang-rt-14-dev)" >&2
  exit 2
fi

cmake --preset fuzz -S "$root" -B "$build" >/dev/null
# Only the fuzz targets and the core library: nothing of Qt is compiled.
cmake --build "$build" --target movira_fuzzers

failed=()
summary=()
for target in "${targets[@]}"; do
  program="$build/fuzz/fuzz_$target"
  seeds="$root/fuzz/corpus/$target"
  corpus="$build/fuzz-corpus/$target"
  findings="$build/fuzz-findings/$target"
  log="$build/fuzz-findings/$target.log"
  if [ ! -x "$program" ] || [ ! -d "$seeds" ]; then
    echo "run-fuzzers: unknown target '$target'" >&2
    exit 2
  fi
  mkdir -p "$corpus" "$findings"
  echo "== fuzz_$target for ${seconds} s"
  status=0
  nice -n 19 "$program" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" "$seeds" >"$log" 2>&1 || status=$?
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  units="$(find "$corpus" -type f | wc -l)"
  if [ "$status" -eq 0 ]; then
    summary+=("fuzz_$target: ${runs:-?} executions, $units inputs in the working corpus, no finding")
  else
    failed+=("$target")
    summary+=("fuzz_$target: FINDING after ${runs:-?} executions (log $log)")
    grep -E 'property violated|ERROR|SUMMARY|Test unit written' "$log" >&2 || tail -n 30 "$log" >&2
  fi
done

echo "== fuzzing summary"
printf '%s\n' "${summary[@]}"
[ ${#failed[@]} -eq 0 ]
