#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Pictures of the Windows program under Wine: each of the four pages with a
# typical input, and the two error boxes over the window, once on a desktop
# at 100 % (96 dots per inch) and once at 150 % (144), as Windows' display
# setting gives them:
#
#   tools/windows/screenshots.sh [output folder]      (default: docs/windows)
#
#   fpp-100.png fertilidad-100.png imc-100.png acerca-100.png
#   error-box-100.png           the IMC page with height 0: the error message box
#   default-error-box-100.png   the IMC page with weight "abc": Windows' own box
#   ... and the same with -150.
#
# The program is $MOVIRA_WINDOWS_EXE, or Movira.exe of the release folder
# (stage/) of ${MOVIRA_WINDOWS_BUILD_DIR:-build-windows}, or of that build
# folder itself. It keeps its file name: the default error box takes its
# title from it. It runs in a fresh Wine prefix on a virtual X server of its
# own with openbox, with Wine's locale Spanish (es_MX.UTF-8) and its clock
# set to 20 March 2025 (faketime), as the Linux pictures of
# tools/screenshots.sh are taken. xdotool types into it and clicks its
# buttons, xclip holds the text pasted into the weight field and
# ImageMagick's import takes the pictures: a page as the window's inside, a
# box from the screen, cut to the window and the box with their frames.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
. "$root/tools/lib.sh"
out="${1:-$root/docs/windows}"
build="${MOVIRA_WINDOWS_BUILD_DIR:-$root/build-windows}"
if [ -n "${MOVIRA_WINDOWS_EXE:-}" ]; then
  exe="$MOVIRA_WINDOWS_EXE"
elif [ -f "$build/stage/Movira.exe" ]; then
  exe="$build/stage/Movira.exe"
else
  exe="$build/Movira.exe"
fi
if [ ! -f "$exe" ]; then
  echo "No existe el programa $exe: compile primero (tools/build-windows.sh) o indique MOVIRA_WINDOWS_EXE." >&2
  exit 1
fi

movira_install_missing wine wine64 fonts-wine xvfb openbox x11-utils xdotool imagemagick xclip faketime
movira_require wine wineserver Xvfb openbox xprop xwininfo xdotool import xclip
# Wine takes its language and regional settings from the Unix locale, which
# must exist on this machine.
if ! locale -a 2>/dev/null | grep -qix 'es_MX\.utf-\{0,1\}8'; then
  echo "Falta la configuración regional es_MX.UTF-8: ejecute tools/install-dependencies.sh." >&2
  exit 1
fi
mkdir -p "$out"
out="$(cd "$out" && pwd)"

movira_work_dir
movira_start_xvfb 1280x1024
movira_start_openbox
# Spanish from the moment the prefix is made, for every program run in it.
export LANG=es_MX.UTF-8 LC_ALL=es_MX.UTF-8 TZ=UTC
movira_start_wine "$MOVIRA_WORK/prefix"
# A program that crashes gets Wine's debugger, which would open its box and
# wait for a click. Without the box it writes the crash's backtrace to its
# own output, which no one reads: to a file then, which the script shows.
# Started as the debugger, cmd does not find winedbg by its bare name:
# hence the full names.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
crash_log="$MOVIRA_WORK/crash.txt"
wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d \
  "C:\\windows\\system32\\cmd.exe /c C:\\windows\\system32\\winedbg.exe --auto %ld %ld > Z:${crash_log//\//\\} 2>&1" \
  /f >/dev/null 2>&1

# Wine's drive Z: is the Unix root.
program="Z:${exe//\//\\}"
# Dots per inch of the desktop of the run under way; the layout is given at 96.
dpi=96
# The program's main window, and a box of it while one is open.
wid=""
box=""
pid=""
runs=0

# The X clients, each given 10 s to get its answer: after a crash of the
# program under Wine's debugger the X server has been seen to answer no
# client any more, and a wait that asks it would never come to its limit.
import() { timeout 10 import "$@"; }
xdotool() { timeout 10 xdotool "$@"; }
xprop() { timeout 10 xprop "$@"; }
xwininfo() { timeout 10 xwininfo "$@"; }

# Device pixels of a length of the layout on the desktop under way.
px() {
  echo $(($1 * dpi / 96))
}

# A digest of a rectangle of the window (left top width height, layout pixels).
digest() {
  import -window "$wid" -crop "$(px "$3")x$(px "$4")+$(px "$1")+$(px "$2")" +repage rgb:- | md5sum ||
    { echo "El servidor X no entregó la imagen de la ventana." >&2 && return 1; }
}

# A digest that could not be taken neither differs nor matches.
differs() {
  local before=$1 now
  shift
  now="$(digest "$@")" && [ "$now" != "$before" ]
}

matches() {
  local expected=$1 now
  shift
  now="$(digest "$@")" && [ "$now" = "$expected" ]
}

# Whether a rectangle of the window holds a text: an empty bar, or a window
# not painted yet, has one colour. (At 100 % the status bar's text is not
# smoothed: black on the bar's grey alone.)
holds_text() {
  [ "$(import -window "$wid" -crop "$(px "$3")x$(px "$4")+$(px "$1")+$(px "$2")" +repage \
    -format %k info:)" -gt 1 ]
}

# Whether the program started last is still running (an ended one that is
# not waited for yet still answers kill -0).
running() {
  local state
  state="$(sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null)" || return 1
  [ -n "$state" ] && [ "${state%% *}" != Z ]
}

ended() {
  ! running
}

# The main window once it is on the screen, or the program's end before.
window_or_end() {
  wid="$(xdotool search --onlyvisible --name '^Quirvel - Ostrivan$' 2>/dev/null | head -n 1)" || true
  [ -n "$wid" ] || ! running
}

# A window of the program's other than the main one, on the screen: Wine
# names the class of every window after the program's file.
find_box() {
  local window
  box=""
  for window in $(xdotool search --onlyvisible --classname '^movira\.exe$' 2>/dev/null); do
    if [ "$window" != "$wid" ]; then box="$window"; fi
  done
  [ -n "$box" ]
}

no_box() {
  ! find_box
}

# A box is drawn once its texts are: a window that is mapped but not yet
# painted shows one colour, the face with a bare button half a dozen; the
# message and the button's caption bring more than a dozen (Windows' own
# box at 100 %, whose texts are not smoothed, has 18).
box_drawn() {
  [ "$(import -window "$box" -format %k info:)" -gt 12 ]
}

# Asks the window manager for the keyboard focus until the window has it:
# it may refuse it while it is still mapping the window.
focused() {
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$wid" ] && return 0
  xdotool windowfocus "$wid" 2>/dev/null || true
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$wid" ]
}

clipboard_holds() {
  [ "$(timeout 10 xclip -selection clipboard -o 2>/dev/null)" = "$1" ]
}

# The program's output and a crash's backtrace, when there are any.
show_logs() {
  if [ -s "$MOVIRA_WORK/movira-$runs.log" ]; then cat "$MOVIRA_WORK/movira-$runs.log" >&2; fi
  if [ -s "$crash_log" ]; then cat "$crash_log" >&2; fi
}

fail() {
  import -window root "$out/fallo.png" || true
  show_logs
  echo "$1 (véase $out/fallo.png)." >&2
  exit 1
}

# Waits until a rectangle of the window differs from the digest given.
wait_change() {
  local before=$1
  shift
  movira_wait_for 10 "a change of the window in $*" differs "$before" "$@" ||
    fail "La ventana no cambió en el rectángulo $*: el programa no atendió la entrada"
}

# The screen's rectangle (left top right bottom) of a window with the frame
# the window manager has put round it.
frame() {
  local x y width height left right top bottom
  read -r x y width height < <(xwininfo -id "$1" | awk '
    /Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }')
  read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g')
  echo $((x - left)) $((y - top)) $((x + width + right)) $((y + height + bottom))
}

# Saves the window as it is. The pointer is off the window then (see click),
# so no control is drawn hovered.
capture() {
  import -window "$wid" "$1"
  echo "$1"
}

# Saves the screen cut to the window and its box, both with their frames.
capture_box() {
  local l1 t1 r1 b1 l2 t2 r2 b2 left top right bottom
  read -r l1 t1 r1 b1 < <(frame "$wid")
  read -r l2 t2 r2 b2 < <(frame "$box")
  left=$((l1 < l2 ? l1 : l2)) top=$((t1 < t2 ? t1 : t2))
  right=$((r1 > r2 ? r1 : r2)) bottom=$((b1 > b2 ? b1 : b2))
  import -window root -crop "$((right - left))x$((bottom - top))+$left+$top" +repage "$1"
  # Where the box came, with its title: for whoever checks the pictures.
  echo "$1: \"$(xdotool getwindowname "$box")\" $((r2 - l2))x$((b2 - t2))+$((l2 - l1))+$((t2 - t1))" \
    "over the window's $((r1 - l1))x$((b1 - t1)), frames included"
}

# Clicks the push button at a point of the window (layout pixels), which has
# the keyboard focus, and waits until a rectangle of the window (the rest of
# the arguments) changes: the click has been handled. Then moves the pointer
# off the window and waits until the button is drawn as it was before the
# pointer came, focused: without the hover highlight, which the program
# drops only once it has had the pointer's leaving.
click() {
  local x=$1 y=$2 before unhovered
  shift 2
  local -a face=($((x - 20)) $((y - 5)) 40 10)
  unhovered="$(digest "${face[@]}")"
  before="$(digest "$@")"
  xdotool mousemove --window "$wid" "$(px "$x")" "$(px "$y")" click 1
  wait_change "$before" "$@"
  xdotool mousemove 0 0
  movira_wait_for 10 "the button without its hover highlight" matches "$unhovered" "${face[@]}" ||
    fail "El botón siguió resaltado tras salir el puntero de la ventana"
}

# Switches the page with a key (ctrl+Tab, shift+ctrl+Tab) and waits for the
# tab strip to show it.
switch_page() {
  local before
  before="$(digest "${tab_strip[@]}")"
  xdotool key "$1"
  wait_change "$before" "${tab_strip[@]}"
}

# Keys are typed 30 ms apart (xdotool type --delay 30), as
# tools/screenshots.sh types them, so that both sets of pictures come from
# the same input.

# Window rectangles, those of tools/screenshots.sh: they allow for the
# pages starting at 14, 66 here, below a tab row 3 pixels lower than on
# Linux.
status_bar=(0 458 470 19)
tab_strip=(12 46 447 24)
fpp_results=(24 220 420 30)
fertil_calendars=(33 260 400 140)
imc_results=(33 240 410 40)
peso_field=(33 137 95 21)
calcular_fertil=(70 186)
calcular_imc=(70 188)

# Starts the program on a desktop of $dpi dots per inch and waits until its
# date field, which has the focus at start, takes keys: the window has the
# keyboard focus and the status bar shows the field's hint.
start() {
  # Windows' display setting, which Wine reads as each program starts and
  # Qt takes as the monitor's own.
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  # The pointer is off the window from the start (in the server's corner;
  # the window manager centres the window), so that only the clicks below
  # hover a control, each moving it off again.
  xdotool mousemove 0 0
  runs=$((runs + 1))
  # libfaketime preloaded into Wine's process of the program, so that $pid
  # is the program's own, as in tools/screenshots.sh; the wineserver and
  # Wine's own services keep the real clock. $LIB is the dynamic loader's.
  # shellcheck disable=SC2016
  env LD_PRELOAD='/usr/$LIB/faketime/libfaketime.so.1' FAKETIME="@2025-03-20 10:00:00" \
    FAKETIME_DONT_FAKE_MONOTONIC=1 wine "$program" >"$MOVIRA_WORK/movira-$runs.log" 2>&1 &
  pid=$!
  movira_started "$pid"
  movira_wait_for 30 "Movira's window" window_or_end || fail "La ventana de Movira no apareció en 30 s"
  if [ -z "$wid" ]; then
    fail "Movira terminó antes de mostrar su ventana"
  fi
  movira_wait_for 10 "the keyboard focus" focused || fail "La ventana de Movira no tomó el foco en 10 s"
  movira_wait_for 10 "the date field's hint" holds_text "${status_bar[@]}" ||
    fail "La barra de estado no mostró la ayuda del campo de fecha"
}

# Escape closes the window and ends the program.
finish() {
  local status=0
  xdotool key Escape
  movira_wait_for 20 "Movira's end" ended ||
    fail "Movira no terminó en 20 s tras cerrar su ventana con Escape"
  wait "$pid" || status=$?
  pid=""
  if [ "$status" -ne 0 ]; then
    show_logs
    echo "Movira terminó con el código $status." >&2
    exit 1
  fi
}

# Moves the focus with a key and waits until the status bar shows another
# hint than the one given; the new one's digest is left in $hint.
next_stop() {
  local before=$1
  shift
  xdotool key "$@"
  wait_change "$before" "${status_bar[@]}"
  hint="$(digest "${status_bar[@]}")"
}

pages() {
  local suffix=$1 before hint
  start

  # FPP: the first day of the last period, then Enter. Home first, as a
  # user would, so the digits go from the field's first place whatever
  # the field does with its cursor on focus.
  before="$(digest "${fpp_results[@]}")"
  xdotool key Home
  xdotool type --delay 30 01012025
  xdotool key Return
  wait_change "$before" "${fpp_results[@]}"
  capture "$out/fpp-$suffix.png"

  # Fertilidad: the last period, cycles of 26 to 30 days, "Calcular". A
  # key after a Tab goes once the status bar shows the next stop's hint,
  # so the button has the focus, drawn, before the pointer comes.
  switch_page ctrl+Tab
  hint="$(digest "${status_bar[@]}")"
  xdotool key Home
  xdotool type --delay 30 15032025
  next_stop "$hint" Tab
  xdotool key Up Up
  next_stop "$hint" Tab
  xdotool key Down Down
  next_stop "$hint" Tab
  click "${calcular_fertil[@]}" "${fertil_calendars[@]}"
  capture "$out/fertilidad-$suffix.png"

  # IMC: 70 kg, 170 cm, "Calcular".
  switch_page ctrl+Tab
  hint="$(digest "${status_bar[@]}")"
  xdotool key ctrl+a
  xdotool type --delay 30 70
  next_stop "$hint" Tab
  xdotool key ctrl+a
  xdotool type --delay 30 170
  next_stop "$hint" Tab
  click "${calcular_imc[@]}" "${imc_results[@]}"
  capture "$out/imc-$suffix.png"

  # Acerca, as it is.
  switch_page ctrl+Tab
  capture "$out/acerca-$suffix.png"
  finish
}

# Presses the focused "Calcular" with the space bar (no pointer over the
# window, so the button is drawn as it is), waits for the box and saves it
# over the window; Enter closes it.
box_over_window() {
  local name=$1
  xdotool key space
  movira_wait_for 10 "a box" find_box || fail "No apareció ningún cuadro"
  movira_wait_for 10 "the box drawn" box_drawn || fail "El cuadro no se dibujó"
  capture_box "$out/$name"
  xdotool key Return
  movira_wait_for 10 "the box closed" no_box || fail "El cuadro no se cerró con Intro"
}

boxes() {
  local suffix=$1 before hint peso altura boton
  start

  switch_page ctrl+Tab
  before="$(digest "${status_bar[@]}")"
  switch_page ctrl+Tab
  # The weight field has the focus once its hint is shown.
  wait_change "$before" "${status_bar[@]}"
  peso="$(digest "${status_bar[@]}")"

  # Height 0: the page's own error message.
  xdotool key ctrl+a
  xdotool type --delay 30 70
  next_stop "$peso" Tab
  altura="$hint"
  xdotool key ctrl+a
  xdotool type --delay 30 0
  next_stop "$altura" Tab
  boton="$hint"
  box_over_window "error-box-$suffix.png"
  # The page gives the focus back to the height field.
  movira_wait_for 10 "the height field's hint" matches "$altura" "${status_bar[@]}" ||
    fail "El campo de la altura no recuperó el foco"

  # Weight "abc": the computation's error, in the default error box.
  xdotool key ctrl+a
  xdotool type --delay 30 170
  xdotool key shift+Tab
  movira_wait_for 10 "the weight field's hint" matches "$peso" "${status_bar[@]}" ||
    fail "El campo del peso no tomó el foco"
  before="$(digest "${peso_field[@]}")"
  xdotool key ctrl+a ctrl+v
  wait_change "$before" "${peso_field[@]}"
  xdotool key Tab Tab
  movira_wait_for 10 "the button's hint" matches "$boton" "${status_bar[@]}" ||
    fail "El botón Calcular no tomó el foco"
  box_over_window "default-error-box-$suffix.png"
  finish
}

# Left on the clipboard for the weight field: its key filter drops letters
# typed, and a value pasted is what reaches the computation's error. xclip
# holds the selection until it is ended.
printf abc | xclip -selection clipboard -quiet -i >/dev/null 2>&1 &
movira_started $!
movira_wait_for 10 "the clipboard" clipboard_holds abc || fail "El portapapeles no tomó el texto"

for setting in 96:100 144:150; do
  dpi="${setting%%:*}"
  pages "${setting#*:}"
  boxes "${setting#*:}"
done
