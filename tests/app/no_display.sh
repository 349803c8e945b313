#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program started where no display can be reached: each case must
# end with exit code 2 and the program's own message naming what it could
# not reach, never with a signal. Then a compositor that has gone next to an
# X server that answers: the window must come up on X; the same with
# "-platform xcb" given against a QT_QPA_PLATFORM that cannot be reached,
# which is Qt's to follow; and a Wayland connection handed over in
# WAYLAND_SOCKET, with no display named at all: the window must be drawn on
# it.
# Usage: no_display.sh MOVIRA_EXECUTABLE
set -uo pipefail
program="$1"

. "$(dirname "$0")/../../tools/lib.sh"

movira_require Xvfb xdotool python3 timeout weston || exit 1
movira_work_dir
work="$MOVIRA_WORK"

# A display number no server listens on (neither its socket nor its lock
# file exists), as DISPLAY keeps it after the session it came from is gone.
stale=""
for n in $(seq 640 700); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
    stale=":$n"
    break
  fi
done
[ -n "$stale" ] || { echo "no free display number found" >&2; exit 1; }

# A compositor's socket file left behind by a crash: nobody listens on it.
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$work/wayland-movira-stale"

# Nothing from the caller's desktop leaks in: each case names all it sets.
base=(env -i "PATH=$PATH" "HOME=$work" "LANG=es_MX.UTF-8" "LC_ALL=es_MX.UTF-8" "TZ=UTC"
      "XDG_RUNTIME_DIR=$work")

failures=0
check() { # name, expected text, then VAR=value ...
  local name="$1" expected="$2"
  shift 2
  local status
  "${base[@]}" "$@" timeout 30 "$program" >"$work/out" 2>"$work/err"
  status=$?
  if [ "$status" -ne 2 ] || ! grep -qF -- "$expected" "$work/err" \
     || ! grep -qF "Movira cannot open its window" "$work/err" \
     || grep -qF "Reinstalling" "$work/err"; then
    echo "FAIL $name: exit $status, wanted 2 and \"$expected\"; it said:" >&2
    sed 's/^/    /' "$work/err" >&2
    failures=$((failures + 1))
  else
    echo "ok   $name: exit 2, $(head -n 1 "$work/err")"
  fi
}

check "stale DISPLAY" "la pantalla X \"$stale\"" "DISPLAY=$stale"
check "garbage DISPLAY" "la pantalla X \"garbage\"" "DISPLAY=garbage"
check "xcb asked for, no DISPLAY" "una pantalla X (DISPLAY está vacía)" "QT_QPA_PLATFORM=xcb"
check "compositor gone, no X" "el compositor Wayland \"wayland-movira-missing\"" \
  "WAYLAND_DISPLAY=wayland-movira-missing"
check "compositor's stale socket, no X" "el compositor Wayland \"wayland-movira-stale\"" \
  "WAYLAND_DISPLAY=wayland-movira-stale"
check "compositor gone, stale X" \
  "el compositor Wayland \"wayland-movira-missing\" ($work/wayland-movira-missing) ni con la pantalla X \"$stale\"" \
  "WAYLAND_DISPLAY=wayland-movira-missing" "DISPLAY=$stale"
check "session says wayland, compositor gone" "el compositor Wayland \"wayland-movira-missing\"" \
  "WAYLAND_DISPLAY=wayland-movira-missing" "XDG_SESSION_TYPE=wayland"

# A compositor that has gone, an X server that answers: the window opens on X.
movira_start_xvfb 1024x768 || exit 1
display="$DISPLAY"
"${base[@]}" "DISPLAY=$display" "WAYLAND_DISPLAY=wayland-movira-missing" "XDG_SESSION_TYPE=wayland" \
  "$program" >"$work/out" 2>"$work/err" &
movira_started $!
movira_pid=$!
# Qt, left to find out alone, would first fail on the compositor and say so.
if DISPLAY="$display" timeout 30 xdotool search --sync --onlyvisible --name '^Quirvel - Ostrivan$' >/dev/null \
   && kill -0 "$movira_pid" 2>/dev/null && ! grep -qF "platform plugin" "$work/err"; then
  echo "ok   compositor gone, X answers: the window is on X $display"
else
  echo "FAIL compositor gone, X answers: no window on X $display, or only after Qt failed on the compositor; it said:" >&2
  sed 's/^/    /' "$work/err" >&2
  failures=$((failures + 1))
fi

# "-platform" on the command line is Qt's own: the program must not judge the
# display by QT_QPA_PLATFORM, whose compositor has gone.
"${base[@]}" "DISPLAY=$display" "QT_QPA_PLATFORM=wayland" "WAYLAND_DISPLAY=wayland-movira-missing" \
  "$program" -platform xcb >"$work/out" 2>"$work/err" &
movira_started $!
platform_pid=$!
if DISPLAY="$display" timeout 30 xdotool search --sync --all --onlyvisible --pid "$platform_pid" \
     --name '^Quirvel - Ostrivan$' >/dev/null && kill -0 "$platform_pid" 2>/dev/null; then
  echo "ok   -platform xcb over an unreachable QT_QPA_PLATFORM: the window is on X $display"
else
  echo "FAIL -platform xcb over an unreachable QT_QPA_PLATFORM: no window on X $display; it said:" >&2
  sed 's/^/    /' "$work/err" >&2
  failures=$((failures + 1))
fi

# A compositor of the test's own (Weston, headless), to hand a connection to.
movira_start_weston wayland-movira-handed --backend=headless-backend.so || exit 1

# The connection handed over as a compositor hands one to a client it starts:
# an open socket in WAYLAND_SOCKET, and neither WAYLAND_DISPLAY nor DISPLAY.
# Qt's own record of the protocol (WAYLAND_DEBUG) shows the window asked for
# and drawn on it, within 30 s.
if python3 - "$work/wayland-movira-handed" "$program" "$work/err" "$PATH" "$work" <<'PYTHON'
import os, select, socket, subprocess, sys, time

path, program, log, search_path, work = sys.argv[1:]
connection = socket.socket(socket.AF_UNIX)
connection.connect(path)
fd = connection.fileno()
env = {"PATH": search_path, "HOME": work, "LANG": "es_MX.UTF-8", "LC_ALL": "es_MX.UTF-8",
       "TZ": "UTC", "XDG_RUNTIME_DIR": work, "WAYLAND_SOCKET": str(fd), "WAYLAND_DEBUG": "client"}
child = subprocess.Popen([program], env=env, pass_fds=(fd,), stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE)
connection.close()
said = b""
drawn = False
deadline = time.monotonic() + 30
while not drawn and time.monotonic() < deadline:
    ready, _, _ = select.select([child.stderr], [], [], deadline - time.monotonic())
    if not ready:
        break
    chunk = os.read(child.stderr.fileno(), 65536)
    if not chunk:
        break
    said += chunk
    titled = said.find(b'.set_title("Quirvel - Ostrivan")')
    drawn = titled >= 0 and said.find(b".attach(wl_buffer", titled) >= 0
running = child.poll() is None
child.kill()
child.wait()
with open(log, "wb") as out:
    out.write(said)
sys.exit(0 if drawn and running else 1)
PYTHON
then
  echo "ok   connection handed over in WAYLAND_SOCKET: the window is drawn on it"
else
  echo "FAIL connection handed over in WAYLAND_SOCKET: no window drawn on it; the end of what it said:" >&2
  grep -v '^\[' "$work/err" | tail -n 20 | sed 's/^/    /' >&2
  failures=$((failures + 1))
fi

exit $((failures > 0))
