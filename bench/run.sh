#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds and runs Movira's benchmarks; each prints its figures against a
# baseline measured in the same run.
#
#   bench/run.sh [startup|response|core|all|windows] [-- options for the benchmark program]
#
#   startup   the real program on a virtual desktop (Xvfb, openbox and a
#             session bus), against a bare Qt window of the same size, that
#             window with one line of text, the layout floor (that window with
#             the banner and the first page's faces), and Debian's desktop
#             calculators (galculator, speedcrunch, kcalc, gnome-calculator,
#             those the release offers):
#             time until the window is mapped and fully painted, peak memory
#             (/usr/bin/time -v)
#   response  the real window (offscreen): input event until the results are
#             repainted, on each page
#   core      the computations and text rules (Google Benchmark)
#   windows   the Windows build under Wine: its start-up against a bare Qt
#             window and a bare Win32 window, and the installer's and the
#             installed folder's sizes (bench/windows/run.sh, which says
#             more; left out of "all", as it needs the build of
#             tools/build-windows.sh)
#
# The build goes to build-bench/ (or $MOVIRA_BENCH_BUILD_DIR). Packages the
# benchmarks need beyond the project's own are installed when missing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/tools/lib.sh"
build="${MOVIRA_BENCH_BUILD_DIR:-$root/build-bench}"
what="${1:-all}"
shift || true
[ "${1:-}" = "--" ] && shift
case "$what" in
  startup|response|core|all) ;;
  windows) exec "$root/bench/windows/run.sh" -- "$@" ;;
  *) echo "usage: $0 [startup|response|core|all|windows] [-- options]" >&2; exit 2 ;;
esac

"$root/tools/install-dependencies.sh"
movira_install_missing time xvfb xauth openbox dbus-daemon libx11-dev libxdamage-dev libxfixes-dev \
  libbenchmark-dev
# The calculators a user would otherwise open, lightest first, by the
# caption of their main window under the Spanish settings; those the release
# offers (Debian 13 has no speedcrunch).
declare -A captions=([galculator]=galculator [speedcrunch]=SpeedCrunch [kcalc]=KCalc
                     [gnome-calculator]=Calculadora)
peers=()
peer_options=()
case "$what" in
  startup|all)
    for peer in galculator speedcrunch kcalc gnome-calculator; do
      if apt-cache show "$peer" >/dev/null 2>&1; then
        peers+=("$peer")
        peer_options+=(--peer "$peer" "/usr/bin/$peer" "${captions[$peer]}")
      else
        echo "$peer: not offered by this release, left out" >&2
      fi
    done
    movira_install_missing "${peers[@]}"
    ;;
esac

targets=()
case "$what" in
  startup) targets=(Movira movira_bare_window movira_bare_text_window movira_bare_layout_window
                    movira_startup_bench) ;;
  response) targets=(movira_response_bench) ;;
  core) targets=(movira_core_bench) ;;
  all) targets=(Movira movira_bare_window movira_bare_text_window movira_bare_layout_window
                movira_startup_bench movira_response_bench movira_core_bench) ;;
esac
cmake --preset bench -S "$root" -B "$build" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"

echo "Machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) cores;" \
     "load average $(cut -d' ' -f1-3 /proc/loadavg)"

# The same regional settings for every program, as a Spanish-speaking user has.
export LANG=es_MX.UTF-8 TZ=UTC
unset LC_ALL LANGUAGE

run_startup() {
  movira_work_dir
  movira_start_xvfb 1280x1024 || return 1
  movira_start_openbox || return 1
  # A session bus, as a desktop has; what it logs stays out of the figures.
  local bus
  bus="$(dbus-daemon --session --fork --print-address=1 --print-pid=1 2>"$MOVIRA_WORK/dbus.log" |
    tr '\n' ' ')" || return 1
  export DBUS_SESSION_BUS_ADDRESS="${bus%% *}"
  movira_started "$(echo "$bus" | cut -d' ' -f2)"
  # galculator is the lightest calculator, and its memory a goal.
  local status=0
  XDG_RUNTIME_DIR="$MOVIRA_WORK" QT_QPA_PLATFORM=xcb \
    "$build/bench/movira_startup_bench" \
      --app "$build/app/Movira" --app-caption "Quirvel - Ostrivan" \
      --bare "$build/bench/movira_bare_window" --bare-caption "Movira bare window" \
      --text "$build/bench/movira_bare_text_window" --text-caption "Movira bare text window" \
      --peer layout "$build/bench/movira_bare_layout_window" "Movira bare layout window" \
      "${peer_options[@]}" \
      --memory-below galculator \
      "$@" || status=$?
  # The server goes before the other benchmarks run.
  movira_cleanup
  unset DISPLAY DBUS_SESSION_BUS_ADDRESS
  return $status
}

run_response() {
  QT_QPA_PLATFORM=offscreen "$build/bench/movira_response_bench" "$@"
}

run_core() {
  "$build/bench/movira_core_bench" "$@"
}

case "$what" in
  startup) run_startup "$@" ;;
  response) run_response "$@" ;;
  core) run_core "$@" ;;
  all)
    run_startup
    echo
    run_response
    echo
    run_core
    ;;
esac
