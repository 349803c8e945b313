#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program as a user meets it on a real desktop: a headless GNOME Shell or
# KWin Wayland session with XWayland (tools/desktops/), driven with the
# desktop's own input. For each way the program can open there (the platform
# it chooses itself, and the X11 one), it checks that:
#   - it opens on the expected platform, the desktop draws its title bar, and
#     the desktop matches it to its desktop entry;
#   - real keys open the IMC error box (height 0), which has a title bar and
#     opens centred over the window;
#   - keys reach the window again once the box is closed;
#   - the desktop's maximize key and a double click on the title bar neither
#     end the program nor leave the fixed window maximized or moved;
#   - Escape ends it with exit status 0.
# Every wait is for an event the desktop reports, with a time limit.
#
# Usage: real_desktop.sh gnome|kwin PROGRAM DESKTOP_ENTRY
# MOVIRA_DESKTOP_SHOTS=FOLDER keeps a screenshot of each case with its box open.
set -euo pipefail

desktop="$1"
program="$2"
entry="$3"
here="$(cd "$(dirname "$0")" && pwd)"
tools="$here/../../tools/desktops"
app_id="$(basename "$entry" .desktop)"

case_name=start
main_title="Quirvel - Ostrivan"
box_title="Error"
# How far, in pixels, the box's centre may lie from the window's.
tolerance=3

# A short path: the session's sockets live below it.
work="$(mktemp -d /tmp/mvd.XXXXXX)"
session="$work/s"
cleanup() {
  set +e
  if [ -n "${app:-}" ]; then
    kill "$app" 2>/dev/null
    wait "$app" 2>/dev/null
  fi
  if [ -f "$session/desktop" ]; then
    "$tools/$desktop.sh" stop "$session" >/dev/null 2>&1 || echo "could not end the $desktop session in $session" >&2
  fi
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
    ;;
  kwin)
    maximize_keys=(combo super+Prior)
    expected_app="$app_id"
    ;;
  *)
    echo "Usage: $0 gnome|kwin PROGRAM DESKTOP_ENTRY" >&2
    exit 64
    ;;
esac
mkdir -p "$session"
# GNOME's screen large enough for it to offer the scale 200 %.
size=1280x1024
[ "$desktop" = gnome ] && size=2560x2048
DESKTOP_SIZE=$size DESKTOP_DATA_DIR="$work/data" "$tools/$desktop.sh" start "$session" >/dev/null
eval "$("$tools/$desktop.sh" env "$session")"

input() { "$tools/input.sh" "$session" "$@"; }
# The desktop's input device is made once, before any window is there (GNOME
# shows its screen-sharing indicator then); the pointer rests away from where
# the windows open.
input move 20 $((${size#*x} - 20))

# window TITLE: the desktop's line for the window of that title (tab-separated:
# title x y width height decorated client app maximized active), or nothing.
window() {
  "$tools/windows.sh" "$session" | awk -F'\t' -v t="$1" '$1 == t { print; exit }'
}

# wait_for SECONDS WHAT COMMAND...: until COMMAND succeeds, failing after SECONDS.
wait_for() {
  local seconds="$1" what="$2" deadline
  shift 2
  deadline=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "no $what within ${seconds}s"
    alive || fail "the program ended while waiting for $what"
    sleep 0.2
  done
}
alive() { kill -0 "$app" 2>/dev/null; }
shown() { [ -n "$(window "$1")" ]; }
gone() { [ -z "$(window "$1")" ]; }
# active TITLE: the desktop has made the window active and, for an X11
# window, the X server sends it the keys (its input focus follows a moment
# after the desktop's own record).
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

# check_box MAIN: the open box is titled by the desktop and centred over MAIN.
check_box() {
  local main="$1" box
  box="$(window "$box_title")"
  [ "$(field 6 "$box")" = yes ] || fail "the box has no title bar of the desktop's: $box"
  local mx=$(($(field 2 "$main") * 2 + $(field 4 "$main"))) my=$(($(field 3 "$main") * 2 + $(field 5 "$main")))
  local bx=$(($(field 2 "$box") * 2 + $(field 4 "$box"))) by=$(($(field 3 "$box") * 2 + $(field 5 "$box")))
  # Twice the centres, to stay in whole numbers.
  local dx=$(((bx - mx) / 2)) dy=$(((by - my) / 2))
  echo "  box: $(field 4 "$box")x$(field 5 "$box") at $(field 2 "$box"),$(field 3 "$box"), centre off the window's by ($dx,$dy)"
  [ "${dx#-}" -le "$tolerance" ] && [ "${dy#-}" -le "$tolerance" ] ||
    fail "the box is not centred over the window: its centre is off by ($dx,$dy) px"
}

# run_case NAME CLIENT [VARIABLE=VALUE...]: the program started with those
# variables must open as a CLIENT ("wayland" or "x11") window.
run_case() {
  case_name="$1"
  local client="$2" before after
  shift 2
  echo "== $desktop, $case_name"
  env "$@" "$program" >"$work/app.log" 2>&1 &
  app=$!
  wait_for 30 "window \"$main_title\"" shown "$main_title"
  wait_for 20 "active window" active "$main_title"
  main="$(window "$main_title")"
  echo "  window: $(field 4 "$main")x$(field 5 "$main") at $(field 2 "$main"),$(field 3 "$main"), $(field 7 "$main"), title bar of the desktop: $(field 6 "$main"), app $(field 8 "$main")"
  [ "$(field 7 "$main")" = "$client" ] || fail "opened as a $(field 7 "$main") window, not $client"
  [ "$(field 6 "$main")" = yes ] || fail "the desktop drew no title bar for the window"
  if [ -n "${expected_width:-}" ]; then
    [ "$(field 4 "$main")" = "$expected_width" ] ||
      fail "the window is $(field 4 "$main") pixels wide on the screen, not $expected_width"
  fi
  [ "$(field 8 "$main")" = "$expected_app" ] ||
    fail "the desktop matched the window to \"$(field 8 "$main")\", not its entry $expected_app"

  # IMC page (two pages on), its button after the two fields; height is 0.
  input combo ctrl+Tab
  input combo ctrl+Tab
  input key Tab Tab Return
  wait_for 20 "box \"$box_title\"" shown "$box_title"
  wait_for 20 "active box" active "$box_title"
  check_box "$main"
  # A screenshot is for people to look at, not part of the case: where the
  # desktop offers none (KWin 6 without OpenGL), shot.sh says why and the case
  # goes on.
  if [ -n "${MOVIRA_DESKTOP_SHOTS:-}" ]; then
    "$tools/shot.sh" "$session" "$MOVIRA_DESKTOP_SHOTS/$desktop-$case_name.png" >/dev/null || true
  fi
  input key Return
  wait_for 20 "box closed" gone "$box_title"
  wait_for 20 "window active again" active "$main_title"
  # The keys go back to the window: the box leaves the focus in the height
  # field; its next stop is the button.
  input key Tab Return
  wait_for 20 "box \"$box_title\" again, from a key typed into the window" shown "$box_title"
  input key Return
  wait_for 20 "box closed" gone "$box_title"
  wait_for 20 "window active again" active "$main_title"

  # Maximize, by the desktop's key and by a double click on the title bar.
  before="$(window "$main_title")"
  input "${maximize_keys[@]}"
  # The middle of the title bar: above the window's client area, 470x477
  # pixels at scale 1, which the frame's width tells.
  local w h
  w=$(field 4 "$before") h=$(field 5 "$before")
  input move $(($(field 2 "$before") + w / 2)) $(($(field 3 "$before") + (h * 470 - 477 * w) / (2 * 470)))
  input dblclick
  # The box opening afterwards shows that both have been handled.
  input key Tab Return
  wait_for 20 "box \"$box_title\" after the maximize attempts" shown "$box_title"
  after="$(window "$main_title")"
  echo "  after maximizing: $(field 4 "$after")x$(field 5 "$after") at $(field 2 "$after"),$(field 3 "$after"), maximized: $(field 9 "$after")"
  [ "$(field 9 "$after")" != yes ] || fail "the desktop holds the fixed window maximized"
  [ "$(cut -f2-5 <<<"$after")" = "$(cut -f2-5 <<<"$before")" ] ||
    fail "maximizing moved or resized the window: $(cut -f2-5 <<<"$before" | tr '\t' ' ') -> $(cut -f2-5 <<<"$after" | tr '\t' ' ')"
  check_box "$after"
  input key Return
  wait_for 20 "box closed" gone "$box_title"
  wait_for 20 "window active again" active "$main_title"

  # Escape clicks the close button.
  input key Escape
  local deadline=$((SECONDS + 20)) status=0
  while alive; do
    [ "$SECONDS" -lt "$deadline" ] || fail "Escape did not end the program within 20s"
    sleep 0.2
  done
  wait "$app" || status=$?
  app=
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
  echo "  ok"
}

case $desktop in
  gnome)
    # Chosen by the program: XWayland, whose windows GNOME frames.
    run_case chosen x11
    # A GNOME session on X11: only DISPLAY.
    run_case x11-session x11 -u WAYLAND_DISPLAY
    # At 200 %: GNOME's settings daemon gives X11 programs Xft.dpi 192, by
    # which the window draws itself at twice the size, sharp; mutter does not
    # scale X11 windows. The window's width on the screen doubles.
    expected_width=$(($(field 4 "$main") * 2))
    "$tools/gnome.sh" scale "$session" 2
    dpi() { xprop -root RESOURCE_MANAGER 2>/dev/null | grep -q 'Xft.dpi:\\t192'; }
    deadline=$((SECONDS + 20))
    until dpi; do
      [ "$SECONDS" -lt "$deadline" ] || fail "Xft.dpi did not become 192 within 20s"
      sleep 0.2
    done
    run_case chosen-200 x11
    ;;
  kwin)
    # Chosen by the program: Wayland, whose windows KWin frames.
    run_case chosen wayland
    # Through XWayland, as the user may ask.
    run_case xwayland x11 QT_QPA_PLATFORM=xcb
    ;;
esac
echo "PASS: $desktop"
