#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Pictures of the running program for the README and the metainfo: each of
# the four pages with a typical input, once in the default (light) palette
# and once in a dark desktop palette; and the IMC page once more on a desktop
# scaled to 200 % (Xft.dpi 192, as desktop settings write it): imc-200.png.
#
#   tools/screenshots.sh [output folder]      (default: docs/screenshots)
#
# The program is $MOVIRA_EXE, or app/Movira of ${MOVIRA_BUILD_DIR:-build}.
# It runs on its own virtual X server (xvfb-run), without a window manager,
# with the locale es_MX.UTF-8 and its clock set to 20 March 2025 (faketime),
# so that the pictures come out the same on every machine. xdotool types
# into it and clicks its buttons; ImageMagick's import takes the pictures.
#
# The dark palette is the one a KDE Plasma desktop hands to Qt programs: the
# colour scheme in kdeglobals (Breeze Dark here), which Qt reads whenever
# XDG_CURRENT_DESKTOP names KDE. Qt's GTK 3 theme does the same for a dark
# GTK theme (QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
# movira_wait_for, the scripts' one bounded wait.
. "$root/tools/lib.sh"
out="${1:-$root/docs/screenshots}"
exe="${MOVIRA_EXE:-${MOVIRA_BUILD_DIR:-$root/build}/app/Movira}"

for tool in xvfb-run xdotool import convert faketime; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "Falta $tool: ejecute tools/install-dependencies.sh." >&2
    exit 1
  fi
done
if [ ! -x "$exe" ]; then
  echo "No existe el programa $exe: compile primero (tools/build.sh) o indique MOVIRA_EXE." >&2
  exit 1
fi

# Always a server of our own, so that the user's desktop leaves no trace.
# xvfb-run -a takes the first free display number from the one given; a
# random start keeps two test runs started together from picking the same.
if [ -z "${MOVIRA_SCREENSHOTS_SERVER:-}" ]; then
  exec env MOVIRA_SCREENSHOTS_SERVER=1 \
    xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset" "$0" "$out"
fi

mkdir -p "$out"
work="$(mktemp -d)"
pid=""
cleanup() {
  if [ -n "$pid" ] && running; then kill "$pid"; fi
  rm -rf "$work"
}

# Whether the program started last is still running (an ended one that is
# not waited for yet still answers kill -0).
running() {
  local state
  state="$(sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null)" || return 1
  [ -n "$state" ] && [ "${state%% *}" != Z ]
}
trap cleanup EXIT

mkdir -m 700 "$work/run" "$work/home" "$work/light" "$work/dark"
cat >"$work/dark/kdeglobals" <<'EOF'
[Colors:Button]
BackgroundNormal=49,54,59
ForegroundNormal=252,252,252

[Colors:Selection]
BackgroundNormal=61,174,233
ForegroundNormal=252,252,252

[Colors:Tooltip]
BackgroundNormal=49,54,59
ForegroundNormal=252,252,252

[Colors:View]
BackgroundNormal=27,30,32
ForegroundNormal=252,252,252
ForegroundLink=29,153,243
ForegroundVisited=155,89,182

[Colors:Window]
BackgroundNormal=32,35,38
ForegroundNormal=252,252,252
EOF

wid=""
# Device pixels per layout pixel of the desktop the window is on.
zoom=1
# The page whose picture is kept ("" for all).
only=""

# A digest of a rectangle of the window (left top width height, layout pixels).
digest() {
  import -window "$wid" -crop "$(($3 * zoom))x$(($4 * zoom))+$(($1 * zoom))+$(($2 * zoom))" +repage rgb:- | md5sum
}

# changed DIGEST LEFT TOP WIDTH HEIGHT: that rectangle of the window no longer
# has that digest.
changed() {
  [ "$(digest "${@:2}")" != "$1" ]
}

# Waits until a rectangle of the window differs from the digest given, 10 s
# at most (the window is looked at again and again: X sends no event for a
# repaint that another client could wait for).
wait_change() {
  movira_wait_for 10 "a change of the window in ${4}x${5}+${2}+${3}" changed "$@" && return 0
  import -window "$wid" "$out/fallo.png" || true
  echo "La ventana no cambió en ${4}x${5}+${2}+${3}: el programa no atendió la entrada (véase $out/fallo.png)." >&2
  exit 1
}

# shown_or_ended: the program's window is on the screen (its id then in
# $found), or the program has ended.
shown_or_ended() {
  found="$(xdotool search --onlyvisible --name '^Quirvel - Ostrivan$' 2>/dev/null | head -n 1)" || true
  [ -n "$found" ] || ! running
}

# The program's window once it is on the screen, 10 s at most: xdotool's own
# --sync would wait for ever for a window that never comes.
find_window() {
  local found=""
  if ! movira_wait_for 10 "the window of Movira" shown_or_ended; then
    echo "La ventana de Movira no apareció en 10 s." >&2
    return 1
  fi
  if [ -z "$found" ]; then
    echo "Movira terminó antes de mostrar su ventana." >&2
    return 1
  fi
  echo "$found"
}

# focused: the window is given the keyboard focus, and has it (asked again
# until it has: a window manager may refuse it before it maps).
focused() {
  xdotool windowfocus "$wid" 2>/dev/null || true
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$wid" ]
}

# Gives the window the keyboard focus and waits up to 10 s until it has it.
focus_window() {
  movira_wait_for 10 "the focus in the window of Movira" focused && return 0
  echo "La ventana de Movira no tomó el foco en 10 s." >&2
  return 1
}

# Saves the window as it is. The pointer is off the window then (see click),
# so no control is drawn hovered.
capture() {
  case "$(basename "$1")" in
    *"$only"*) ;;
    *) return 0 ;;
  esac
  import -window "$wid" "$1"
  echo "$1"
}

# Clicks the push button at a point of the window (layout pixels) and waits
# until a rectangle of the window (the rest of the arguments) changes: the
# click has been handled. Then moves the pointer off the window and waits
# until the button is drawn without its hover highlight, which the program
# draws only once it has had the pointer's leaving.
click() {
  local x=$1 y=$2 before hovered
  shift 2
  local -a face=($((x - 20)) $((y - 5)) 40 10)
  before="$(digest "$@")"
  xdotool mousemove --window "$wid" $((x * zoom)) $((y * zoom)) click 1
  wait_change "$before" "$@"
  hovered="$(digest "${face[@]}")"
  xdotool mousemove 0 0
  wait_change "$hovered" "${face[@]}"
}

# Window rectangles (the page control's pages start at 14, 69).
status_bar=(0 458 470 19)
tab_strip=(12 46 447 24)
fpp_results=(24 220 420 30)
fertil_calendars=(33 260 400 140)
imc_results=(33 240 410 40)
calcular_fertil=(70 186)
calcular_imc=(70 188)

shoot() {
  local scheme=$1 suffix=$2
  local -a desktop=()
  if [ "$scheme" = dark ]; then
    desktop=(XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 QT_LOGGING_RULES=qt.qpa.theme.dbus=false)
  fi
  # libfaketime preloaded into the program itself, as faketime does it, so
  # that $pid is the program's own: faketime would run it as a child of its
  # own and leave it running when it is ended. $LIB is the dynamic loader's
  # (the architecture's library folder). A sanitizer build keeps the
  # sanitizers' settings it was started with.
  local -a sanitizers=()
  local name
  for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
    if [ -n "${!name:-}" ]; then sanitizers+=("$name=${!name}"); fi
  done
  # The pointer is off the window from the start (in the server's corner;
  # the window manager centres the window), so that only the clicks below
  # hover a control, each moving it off again.
  xdotool mousemove 0 0
  # The program alone holds the writing end of a pipe, which closes when it
  # ends: a read from the other end returns then, at the moment it ends.
  # (Opened for reading and writing first, the pipe opens without waiting
  # for a writer; the script then keeps only its reading end.)
  rm -f "$work/ended"
  mkfifo "$work/ended"
  local keep ended
  exec {keep}<>"$work/ended" {ended}<"$work/ended"
  # shellcheck disable=SC2016
  env -i PATH="$PATH" DISPLAY="$DISPLAY" XAUTHORITY="${XAUTHORITY:-}" HOME="$work/home" \
    XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/$scheme" "${desktop[@]}" "${sanitizers[@]}" \
    LANG=es_MX.UTF-8 LC_ALL=es_MX.UTF-8 LANGUAGE=es TZ=UTC \
    LD_PRELOAD='/usr/$LIB/faketime/libfaketime.so.1' FAKETIME="@2025-03-20 10:00:00" \
    FAKETIME_DONT_FAKE_MONOTONIC=1 "$exe" {keep}>&- {ended}<&- 9>"$work/ended" &
  pid=$!
  exec {keep}>&-
  wid="$(find_window)"
  local blank
  blank="$(digest "${status_bar[@]}")"
  focus_window
  # The hint of the date field in the status bar: the window is active and
  # the field has the focus, so the keys reach it.
  wait_change "$blank" "${status_bar[@]}"

  # FPP: the first day of the last period, then Enter. Home first, as a
  # user would, so the digits go from the field's first place whatever
  # the field does with its cursor on focus.
  local before
  before="$(digest "${fpp_results[@]}")"
  xdotool key Home
  xdotool type --delay 30 01012025
  xdotool key Return
  wait_change "$before" "${fpp_results[@]}"
  capture "$out/fpp$suffix.png"

  # Fertilidad: the last period, cycles of 26 to 30 days, "Calcular".
  before="$(digest "${tab_strip[@]}")"
  xdotool key ctrl+Tab
  wait_change "$before" "${tab_strip[@]}"
  xdotool key Home
  xdotool type --delay 30 15032025
  xdotool key Tab Up Up Tab Down Down Tab
  click "${calcular_fertil[@]}" "${fertil_calendars[@]}"
  capture "$out/fertilidad$suffix.png"

  # IMC: 70 kg, 170 cm, "Calcular".
  before="$(digest "${tab_strip[@]}")"
  xdotool key ctrl+Tab
  wait_change "$before" "${tab_strip[@]}"
  xdotool key ctrl+a
  xdotool type --delay 30 70
  xdotool key Tab ctrl+a
  xdotool type --delay 30 170
  click "${calcular_imc[@]}" "${imc_results[@]}"
  capture "$out/imc$suffix.png"

  # Acerca, as it is.
  before="$(digest "${tab_strip[@]}")"
  xdotool key ctrl+Tab
  wait_change "$before" "${tab_strip[@]}"
  capture "$out/acerca$suffix.png"

  # Escape closes the window and ends the program, within 20 s (a sanitizer
  # build checks its memory for leaks as it ends): the pipe's read returns
  # at its end, or fails at the limit (a status above 128), when the clean-up
  # ends the program.
  xdotool key Escape
  local read_status=0 status=0
  read -r -t 20 -u "$ended" _ || read_status=$?
  exec {ended}<&-
  if [ "$read_status" -gt 128 ]; then
    echo "Movira no terminó en 20 s tras cerrar su ventana con Escape." >&2
    exit 1
  fi
  wait "$pid" || status=$?
  pid=""
  if [ "$status" -ne 0 ]; then
    echo "Movira terminó con el código $status." >&2
    exit 1
  fi
}

shoot light ""
shoot dark "-oscuro"

# The desktop scaled to 200 %: Qt enlarges the whole window.
echo "Xft.dpi: 192" | xrdb -nocpp -merge
zoom=2
only="imc"
shoot light "-200"
xrdb -nocpp -remove
