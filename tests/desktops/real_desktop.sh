#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program as a user meets it on a real desktop: a headless GNOME Shell or
# KWin Wayland session with XWayland (tools/desktops/), driven with the
# desktop's own input. For each way the program can open there (the platform
# it chooses itself, and the X11 one), it checks that:
#   - it opens on the expected platform, with a title bar (the desktop's, or
#     on GNOME's Wayland the one Qt 6.8 draws in GNOME's style), at the
#     desktop's scale on the screen, and the desktop matches it to its
#     desktop entry;
#   - real keys open the IMC error box (height 0) and, on GNOME, the default
#     error box (an empty height), each titled by the desktop or attached to
#     the window as GNOME attaches boxes, and centred over the window;
#   - keys reach the window again once a box is closed;
#   - the desktop's maximize key and a double click on the title bar neither
#     end the program nor leave the fixed window maximized or moved;
#   - Escape ends it with exit status 0.
# GNOME runs at 100 % and 200 %, and at 150 % with mutter's fractional
# scaling (scale-monitor-framebuffer), with and without its
# xwayland-native-scaling where mutter has it (a release without it says
# SKIP for that case). Every wait is for an event the desktop reports, with
# a time limit.
#
# Usage: real_desktop.sh gnome|kwin PROGRAM DESKTOP_ENTRY [QT_VERSION]
# QT_VERSION (the Qt the program runs on, such as 6.8.2) tells which platform
# it chooses on GNOME: Wayland from Qt 6.8 on, whose Wayland platform draws a
# GNOME-style title bar, XWayland before.
# MOVIRA_DESKTOP_SHOTS=FOLDER keeps a screenshot of each case with its box open.
set -euo pipefail

desktop="$1"
program="$2"
entry="$3"
qt_version="${4:-6.4}"
here="$(cd "$(dirname "$0")" && pwd)"
tools="$here/../../tools/desktops"
. "$here/../../tools/lib.sh"
app_id="$(basename "$entry" .desktop)"

case_name=start
main_title="Quirvel - Ostrivan"
box_title="Error"
# The default error box is titled by the program's name.
default_box_title="Movira"
# The window's client area at 100 %, by its fixed layout.
client_width=470 client_height=477
# How far, in screen pixels, the box's centre may lie from the window's.
tolerance=3

# A short path: the sessions' sockets live below it.
work="$(mktemp -d /tmp/mvd.XXXXXX)"
session="$work/s"
cleanup() {
  set +e
  if [ -n "${app:-}" ]; then
    kill "$app" 2>/dev/null
    wait "$app" 2>/dev/null
  fi
  stop_desktop
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL ($case_name): $*" >&2
  echo "--- windows:" >&2
  "$tools/windows.sh" "$session" >&2 || true
  [ -f "$work/app.log" ] && { echo "--- program's output:" >&2; tail -n 20 "$work/app.log" >&2; }
  if [ -n "${MOVIRA_DESKTOP_SHOTS:-}" ]; then
    "$tools/shot.sh" "$session" "$MOVIRA_DESKTOP_SHOTS/$desktop-$case_name-failed.png" >&2 || true
  fi
  exit 1
}

# calc EXPRESSION: awk's arithmetic, for the fractional scales.
calc() { awk "BEGIN { print ($1) }"; }
# within A B LIMIT: |A - B| <= LIMIT.
within() { awk -v a="$1" -v b="$2" -v l="$3" 'BEGIN { d = a - b; exit !(d <= l && -d <= l) }'; }

# The desktop matches windows to the entries of its data folders, as once
# installed; an entry counts only when its command is found on PATH.
mkdir -p "$work/data/applications"
cp "$entry" "$work/data/applications/"
PATH="$(cd "$(dirname "$program")" && pwd):$PATH"
case $desktop in
  gnome)
    maximize_keys=(combo super+Up)
    # GNOME names an entry by its file name, KWin by its file name without ".desktop".
    expected_app="$app_id.desktop"
    # GNOME's screen large enough for it to offer 200 % (and, in the logical layout, 150 %).
    size=2560x2048
    ;;
  kwin)
    maximize_keys=(combo super+Prior)
    expected_app="$app_id"
    size=1280x1024
    ;;
  *)
    echo "Usage: $0 gnome|kwin PROGRAM DESKTOP_ENTRY [QT_VERSION]" >&2
    exit 64
    ;;
esac

input() { "$tools/input.sh" "$session" "$@"; }

# The screen's scale, and the unit of the desktop's window geometry in
# screen pixels: mutter's logical layout gives logical pixels (of X11
# windows too, whatever scale XWayland draws them at); the physical layout
# and KWin give screen pixels.
scale=1 unit=1 x11_scale=1
read_monitor() {
  [ "$desktop" = gnome ] || return 0
  local layout offered
  read -r layout scale offered x11_scale <<<"$("$tools/gnome.sh" monitor "$session")"
  unit=1
  [ "$layout" = physical ] || unit=$scale
  echo "-- screen: $layout layout, scale $scale (offered: $offered), X11 programs drawn at $x11_scale"
}

# start_desktop [FEATURE...]: a new session; on GNOME with mutter's
# experimental features FEATURE... when any is given.
start_desktop() {
  rm -rf "$session"
  mkdir -p "$session"
  if [ $# -gt 0 ]; then
    DESKTOP_MUTTER_FEATURES="$*" DESKTOP_SIZE=$size DESKTOP_DATA_DIR="$work/data" \
      "$tools/$desktop.sh" start "$session" >/dev/null
  else
    DESKTOP_SIZE=$size DESKTOP_DATA_DIR="$work/data" "$tools/$desktop.sh" start "$session" >/dev/null
  fi
  eval "$("$tools/$desktop.sh" env "$session")"
  new_input_device
  read_monitor
}
# new_input_device: the desktop's input device, made before any window is
# there (GNOME shows its screen-sharing indicator then) by moving the pointer
# to rest away from where the windows open.
new_input_device() {
  input move 20 $((${size#*x} - 20))
}
stop_desktop() {
  if [ -f "$session/desktop" ]; then
    "$tools/$desktop.sh" stop "$session" >/dev/null 2>&1 || echo "could not end the $desktop session in $session" >&2
  fi
}

# set_scale FACTOR: the monitor's scale, once X11 programs are told theirs
# (GNOME's settings daemon gives them Xft.dpi, by which the window draws
# itself at that scale).
set_scale() {
  "$tools/gnome.sh" scale "$session" "$1"
  # The scale ended the input helper: a new device for the new layout.
  new_input_device
  read_monitor
  local want=$((96 * x11_scale))
  # Without Xft.dpi, X11 programs draw at 96 dots per inch.
  dpi() {
    local got
    got="$(xprop -root RESOURCE_MANAGER 2>/dev/null | grep -o 'Xft\.dpi:\\t[0-9]*' | grep -o '[0-9]*$')" || true
    [ "${got:-96}" = "$want" ]
  }
  wait_for 20 "Xft.dpi $want" dpi
}

# window TITLE: the desktop's line for the window of that title (tab-separated:
# title x y width height decorated client app maximized active attached), or nothing.
window() {
  "$tools/windows.sh" "$session" | awk -F'\t' -v t="$1" '$1 == t { print; exit }'
}

# wait_for SECONDS WHAT COMMAND...: until COMMAND succeeds, failing after
# SECONDS, or at once when the program started last has ended meanwhile.
wait_for() {
  local seconds="$1" what="$2"
  shift 2
  movira_wait_for "$seconds" "$what" settled "$@" 2>/dev/null || fail "no $what within ${seconds}s"
  [ -z "${app:-}" ] || alive || fail "the program ended while waiting for $what"
}
# settled COMMAND...: COMMAND succeeds, or there is no longer a program to
# wait for.
settled() { "$@" || { [ -n "${app:-}" ] && ! alive; }; }
alive() { kill -0 "$app" 2>/dev/null; }
ended() { ! alive; }
shown() { [ -n "$(window "$1")" ]; }
gone() { [ -z "$(window "$1")" ]; }
# active TITLE: the desktop gives the window the keys (on GNOME, for an X11
# window, once its Xwayland surface is there) and, for an X11 window, the X
# server sends them to it (its input focus follows a moment after the
# desktop's own record).
active() {
  local line
  line="$(window "$1")"
  [ "$(cut -f10 <<<"$line")" = yes ] || return 1
  [ "$(cut -f7 <<<"$line")" = x11 ] || return 0
  local focus
  focus="$(xdotool getwindowfocus -f 2>/dev/null)" || return 1
  xdotool search --name "^$1\$" 2>/dev/null | grep -qx "$focus"
}

field() { cut -f"$1" <<<"$2"; }
# px VALUE: a length of the desktop's geometry in screen pixels, rounded.
px() { awk -v v="$1" -v u="$unit" 'BEGIN { printf "%d", v * u + (v < 0 ? -0.5 : 0.5) }'; }
# title_bar LINE: the height of the title bar above the client area, in
# screen pixels (the frame's height less the client area's at its width).
title_bar() {
  px "$(calc "$(field 5 "$1") - $(field 4 "$1") * $client_height / $client_width")"
}

# check_title_bar WHAT LINE: the desktop frames the window, or, on GNOME's
# Wayland, Qt draws its GNOME-style title bar (mutter draws none there): as
# high as GNOME's own (37 pixels at 100 %; Qt 6.8's adwaita 38, where Qt's
# plain stand-in, bradient, is 27).
check_title_bar() {
  if [ "$desktop" = gnome ] && [ "$(field 7 "$2")" = wayland ]; then
    [ "$(field 6 "$2")" = no ] || fail "GNOME drew a frame for the Wayland $1: $2"
    local bar
    bar="$(title_bar "$2")"
    [ "$(calc "$bar >= 34 * $scale")" = 1 ] ||
      fail "the $1's title bar drawn by Qt is $bar pixels high on the screen, not GNOME's kind (37 x $scale)"
  else
    [ "$(field 6 "$2")" = yes ] || fail "the desktop drew no title bar for the $1: $2"
  fi
}

# check_box TITLE MAIN: the open box is titled by the desktop, or attached to
# the window by GNOME (no title bar, as GNOME shows a window's boxes on
# Wayland), and centred over MAIN.
check_box() {
  local title="$1" main="$2" box kind
  box="$(window "$title")"
  if [ "$(field 6 "$box")" = yes ]; then
    kind="titled by the desktop"
  elif [ "$desktop" = gnome ] && [ "$(field 7 "$box")" = wayland ] && [ "$(field 11 "$box")" = yes ]; then
    kind="attached to the window"
  else
    fail "the box \"$title\" has no title bar of the desktop's and is not attached to the window: $box"
  fi
  # Twice the centres, to stay in whole numbers of the desktop's unit.
  local mx=$(($(field 2 "$main") * 2 + $(field 4 "$main"))) my=$(($(field 3 "$main") * 2 + $(field 5 "$main")))
  local bx=$(($(field 2 "$box") * 2 + $(field 4 "$box"))) by=$(($(field 3 "$box") * 2 + $(field 5 "$box")))
  local dx dy
  dx="$(px "$(calc "($bx - $mx) / 2")")" dy="$(px "$(calc "($by - $my) / 2")")"
  echo "  box \"$title\": $(px "$(field 4 "$box")")x$(px "$(field 5 "$box")") px, $kind, centre off the window's by ($dx,$dy) px"
  [ "${dx#-}" -le "$tolerance" ] && [ "${dy#-}" -le "$tolerance" ] ||
    fail "the box \"$title\" is not centred over the window: its centre is off by ($dx,$dy) px"
}

# The window's width on the screen at 100 %, by client: the width at another
# scale is this times the scale.
declare -A width_at_100

# run_case NAME CLIENT [VARIABLE=VALUE...]: the program started with those
# variables must open as a CLIENT ("wayland" or "x11") window.
run_case() {
  case_name="$1"
  local client="$2" before after
  shift 2
  echo "== $desktop, $case_name"
  # The last case's window has left the desktop's list (GNOME keeps a closed
  # window's actor a moment for its closing animation): every window of the
  # title from now on is this program's.
  wait_for 20 "the last window gone" gone "$main_title"
  env "$@" "$program" >"$work/app.log" 2>&1 &
  app=$!
  wait_for 30 "window \"$main_title\"" shown "$main_title"
  wait_for 20 "active window" active "$main_title"
  main="$(window "$main_title")"
  local width
  width="$(px "$(field 4 "$main")")"
  echo "  window: ${width}x$(px "$(field 5 "$main")") px on the screen ($(field 4 "$main")x$(field 5 "$main") at $(field 2 "$main"),$(field 3 "$main") in the desktop's unit), $(field 7 "$main"), title bar $(title_bar "$main") px, of the desktop: $(field 6 "$main"), app $(field 8 "$main")"
  [ "$(field 7 "$main")" = "$client" ] || fail "opened as a $(field 7 "$main") window, not $client"
  check_title_bar window "$main"
  if [ "$scale" = 1 ]; then
    width_at_100[$client]=$width
  elif [ -n "${width_at_100[$client]:-}" ]; then
    local expected
    expected="$(calc "${width_at_100[$client]} * $scale")"
    within "$width" "$expected" 2 ||
      fail "the window is $width pixels wide on the screen, not ${width_at_100[$client]} x $scale = $expected"
  fi
  [ "$(field 8 "$main")" = "$expected_app" ] ||
    fail "the desktop matched the window to \"$(field 8 "$main")\", not its entry $expected_app"

  # IMC page (two pages on), its button after the two fields; height is 0.
  input combo ctrl+Tab
  input combo ctrl+Tab
  input key Tab Tab Return
  wait_for 20 "box \"$box_title\"" shown "$box_title"
  wait_for 20 "active box" active "$box_title"
  check_box "$box_title" "$main"
  # A screenshot is for people to look at, not part of the case: where the
  # desktop offers none (KWin 6 without OpenGL), shot.sh says why and the case
  # goes on.
  if [ -n "${MOVIRA_DESKTOP_SHOTS:-}" ]; then
    "$tools/shot.sh" "$session" "$MOVIRA_DESKTOP_SHOTS/$desktop-$case_name.png" >/dev/null || true
  fi
  input key Return
  wait_for 20 "box closed" gone "$box_title"
  wait_for 20 "window active again" active "$main_title"
  if [ "$desktop" = gnome ]; then
    # The box leaves the focus in the height field: emptied, it opens the
    # default error box, which leaves the focus on the button.
    input key BackSpace Tab Return
    wait_for 20 "box \"$default_box_title\"" shown "$default_box_title"
    wait_for 20 "active box \"$default_box_title\"" active "$default_box_title"
    check_box "$default_box_title" "$main"
    input key Return
    wait_for 20 "box closed" gone "$default_box_title"
    wait_for 20 "window active again" active "$main_title"
    # The keys go back to the window: back in the height field, a 0 typed.
    input combo shift+Tab
    input key 0 Tab Return
  else
    # The keys go back to the window: the box leaves the focus in the height
    # field; its next stop is the button.
    input key Tab Return
  fi
  wait_for 20 "box \"$box_title\" again, from a key typed into the window" shown "$box_title"
  input key Return
  wait_for 20 "box closed" gone "$box_title"
  wait_for 20 "window active again" active "$main_title"

  # Maximize, by the desktop's key and by a double click on the title bar.
  before="$(window "$main_title")"
  input "${maximize_keys[@]}"
  # The middle of the title bar, in screen pixels (the input's unit).
  input move "$(px "$(calc "$(field 2 "$before") + $(field 4 "$before") / 2")")" \
    "$(($(px "$(field 3 "$before")") + $(title_bar "$before") / 2))"
  input dblclick
  # The box opening afterwards shows that both have been handled.
  input key Tab Return
  wait_for 20 "box \"$box_title\" after the maximize attempts" shown "$box_title"
  after="$(window "$main_title")"
  echo "  after maximizing: $(px "$(field 4 "$after")")x$(px "$(field 5 "$after")") px at $(px "$(field 2 "$after")"),$(px "$(field 3 "$after")"), maximized: $(field 9 "$after")"
  [ "$(field 9 "$after")" != yes ] || fail "the desktop holds the fixed window maximized"
  [ "$(cut -f2-5 <<<"$after")" = "$(cut -f2-5 <<<"$before")" ] ||
    fail "maximizing moved or resized the window: $(cut -f2-5 <<<"$before" | tr '\t' ' ') -> $(cut -f2-5 <<<"$after" | tr '\t' ' ')"
  check_box "$box_title" "$after"
  input key Return
  wait_for 20 "box closed" gone "$box_title"
  wait_for 20 "window active again" active "$main_title"

  # Escape clicks the close button.
  input key Escape
  movira_wait_for 20 "the program to end" ended 2>/dev/null || fail "Escape did not end the program within 20s"
  local status=0
  wait "$app" || status=$?
  app=
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
  echo "  ok"
}

# gnome_cases SUFFIX: the program's own choice and, where that is Wayland,
# XWayland too, at the screen's present scale.
gnome_cases() {
  run_case "chosen$1" "$chosen"
  [ "$chosen" = x11 ] || run_case "xwayland$1" x11 QT_QPA_PLATFORM=xcb
}

case $desktop in
  gnome)
    # Qt 6.8 draws a GNOME-style title bar on Wayland, and the program opens
    # there; before, through XWayland, whose windows GNOME frames.
    chosen=x11
    [ "$(printf '%s\n' 6.8 "$qt_version" | sort -V | head -n 1)" = 6.8 ] && chosen=wayland
    # The release's own settings: Debian 13's mutter has scale-monitor-framebuffer
    # and xwayland-native-scaling on, Debian 12's neither.
    start_desktop
    gnome_cases ""
    # A GNOME session on X11: only DISPLAY.
    run_case x11-session x11 -u WAYLAND_DISPLAY
    set_scale 2
    gnome_cases -200
    stop_desktop

    # 150 %, offered in the logical layout only: the X11 window drawn at the
    # next whole scale and shrunk by mutter (xwayland-native-scaling), or at
    # 100 % and enlarged; either way as large on the screen as the scale says.
    if "$tools/gnome.sh" features | grep -qx xwayland-native-scaling; then
      start_desktop scale-monitor-framebuffer xwayland-native-scaling
      set_scale 1.5
      gnome_cases -150-native
      stop_desktop
    else
      echo "== $desktop, chosen-150-native: SKIP: this mutter has no xwayland-native-scaling"
    fi
    start_desktop scale-monitor-framebuffer
    set_scale 1.5
    gnome_cases -150
    stop_desktop
    ;;
  kwin)
    start_desktop
    # Chosen by the program: Wayland, whose windows KWin frames.
    run_case chosen wayland
    # Through XWayland, as the user may ask.
    run_case xwayland x11 QT_QPA_PLATFORM=xcb
    ;;
esac
echo "PASS: $desktop"
