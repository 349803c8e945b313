# SPDX-License-Identifier: GPL-3.0-or-later
# What the scripts share. Source it: . "$root/tools/lib.sh"
#
#   movira_as_root COMMAND...          runs COMMAND as root, or through sudo
#   movira_install_missing PACKAGE...  installs the Debian packages not installed yet
#   movira_require TOOL...             fails, naming what is missing, unless each tool
#                                      is a command (or a path that exists)
#   movira_work_dir                    makes $MOVIRA_WORK, a scratch folder that goes,
#                                      with every process started through
#                                      movira_started, when the script ends
#   movira_started PID                 has PID killed when the script ends
#   movira_start_xvfb SCREEN [ARGS]    a virtual X server of SCREEN (WIDTHxHEIGHT) on a
#                                      display it picks itself (-displayfd), so that
#                                      tests running their own at the same moment
#                                      cannot collide; exports DISPLAY
#   movira_start_openbox               openbox with its stock configuration on $DISPLAY,
#                                      once it handles requests
#   movira_start_weston SOCKET [ARGS]  Weston (pixman, no panel, no XWayland) on
#                                      $MOVIRA_WORK/SOCKET, its runtime folder, once it
#                                      takes connections; ARGS go to weston (the backend)
#   movira_start_wine PREFIX           a fresh 64-bit Wine prefix at PREFIX (exported as
#                                      WINEPREFIX) with Wine's own fonts registered where
#                                      Windows keeps them, and its wineserver started first
#                                      and ended with the script; needs $DISPLAY
#   movira_debian_mirror               the Debian mirror of this machine's apt sources
#                                      (MOVIRA_DEBIAN_MIRROR overrides it), without a
#                                      trailing slash
#   movira_wait_for SECONDS WHAT COMMAND...
#                                      until COMMAND succeeds (its output thrown away):
#                                      status 0 then; 1, naming WHAT, once SECONDS (whole
#                                      seconds, of the machine's monotonic clock) have passed

movira_as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "Hace falta ser root (o tener sudo) para: $*" >&2
    return 1
  fi
}

movira_install_missing() {
  local missing=() package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Instalando paquetes: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  movira_as_root apt-get update -qq
  movira_as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

movira_require() {
  local missing=() tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || [ -e "$tool" ] || missing+=("$tool")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Missing ${missing[*]}: run tools/install-dependencies.sh" >&2
    return 1
  fi
}

# The monotonic clock in hundredths of a second (/proc/uptime: seconds since
# boot, which no change of the wall clock moves).
movira_clock() {
  local up _
  read -r up _ </proc/uptime
  echo $((10#${up/./}))
}

movira_debian_mirror() {
  local file mirror=""
  if [ -n "${MOVIRA_DEBIAN_MIRROR:-}" ]; then
    mirror="$MOVIRA_DEBIAN_MIRROR"
  else
    # deb822 or one-line form
    for file in /etc/apt/sources.list.d/*.sources /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$file" ] || continue
      mirror="$(sed -n -e 's/^URIs:[[:space:]]*\([^[:space:]]*\/debian\/\{0,1\}\)$/\1/p' \
        -e 's/^deb[[:space:]]\{1,\}\(\[[^]]*\][[:space:]]\{1,\}\)\{0,1\}\([^[:space:]]*\/debian\/\{0,1\}\)[[:space:]].*/\2/p' \
        "$file" | head -n 1)"
      [ -z "$mirror" ] || break
    done
  fi
  mirror="${mirror:-http://deb.debian.org/debian}"
  echo "${mirror%/}"
}

movira_wait_for() {
  local seconds="$1" what="$2" deadline
  shift 2
  deadline=$(($(movira_clock) + seconds * 100))
  until "$@" >/dev/null 2>&1; do
    if [ "$(movira_clock)" -ge "$deadline" ]; then
      echo "timed out after ${seconds} s waiting for $what" >&2
      return 1
    fi
    # Pacing of a bounded wait: COMMAND is asked again a fifth of a second
    # later, until the limit above.
    sleep 0.2
  done
}

MOVIRA_PIDS=()

MOVIRA_WINE_PREFIXES=()

movira_cleanup() {
  local pid prefix
  for prefix in "${MOVIRA_WINE_PREFIXES[@]}"; do
    WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
  done
  for pid in "${MOVIRA_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  [ -n "${MOVIRA_WORK:-}" ] || return 0
  # A desktop portal that a test's own session bus started (Qt 6.8 asks it
  # for its settings at start-up) mounts its document store, a FUSE file
  # system, at doc/ in the runtime folder; it may still be mounted when the
  # session has ended, and rm cannot remove a mount point. Detached first.
  local mount
  while read -r mount; do
    fusermount3 -u -z "$mount" 2>/dev/null || fusermount -u -z "$mount" 2>/dev/null ||
      umount -l "$mount" 2>/dev/null || true
  done < <(awk -v work="$MOVIRA_WORK/" 'index($2, work) == 1 { print $2 }' /proc/self/mounts)
  rm -rf "$MOVIRA_WORK"
}

movira_work_dir() {
  MOVIRA_WORK="$(mktemp -d)"
  chmod 700 "$MOVIRA_WORK"
  trap movira_cleanup EXIT
}

movira_started() {
  MOVIRA_PIDS+=("$1")
}

movira_start_xvfb() {
  local screen="$1"
  shift
  local log="$MOVIRA_WORK/xvfb.log" display_file="$MOVIRA_WORK/display"
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp "$@" 3>"$display_file" 2>"$log" &
  movira_started $!
  # Xvfb writes its display's number once it takes connections.
  if ! movira_wait_for 10 "Xvfb's display" test -s "$display_file"; then
    echo "Xvfb did not start:" >&2
    cat "$log" >&2
    return 1
  fi
  export DISPLAY=":$(cat "$display_file")"
  unset XAUTHORITY
}

movira_start_openbox() {
  local log="$MOVIRA_WORK/openbox.log" ready="$MOVIRA_WORK/openbox-ready"
  # openbox announces itself on the root window before it handles requests;
  # the command given to --startup runs once it does. Its files, and those of
  # the programs started after it, stay out of the user's home.
  export XDG_CONFIG_HOME="$MOVIRA_WORK/config" XDG_CACHE_HOME="$MOVIRA_WORK/cache"
  export XDG_DATA_HOME="$MOVIRA_WORK/data"
  openbox --sm-disable --startup "touch '$ready'" >"$log" 2>&1 &
  movira_started $!
  if ! movira_wait_for 15 "openbox" test -e "$ready" ||
    ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    echo "openbox did not start:" >&2
    cat "$log" >&2
    return 1
  fi
}

movira_start_wine() {
  local prefix="$1" font name
  export WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG="${WINEDEBUG:--all}"
  # Neither Mono nor Gecko: nothing here needs .NET or a web view, and Wine
  # would offer to download them.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  mkdir -p "$prefix"
  # Started by the first program instead, the wineserver would hold that
  # program's output open after it has ended, and whoever reads it (CTest, a
  # pipe) would wait for the server.
  wineserver -p
  MOVIRA_WINE_PREFIXES+=("$prefix")
  if ! wineboot -i >"$MOVIRA_WORK/wineboot.log" 2>&1; then
    cat "$MOVIRA_WORK/wineboot.log" >&2
    return 1
  fi
  # Debian's Wine looks for its own fonts (Tahoma, the system's faces) in
  # another folder than the one it installs them in: copied where Windows
  # keeps fonts and listed where Windows lists them, as DirectWrite, which
  # Qt 6.8 draws with, reads them from that list alone.
  cp /usr/share/wine/fonts/* "$prefix/drive_c/windows/Fonts/"
  {
    printf 'Windows Registry Editor Version 5.00\n\n'
    printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]\n'
    for font in /usr/share/wine/fonts/*.ttf; do
      name="$(basename "$font")"
      printf '"%s (TrueType)"="%s"\n' "${name%.ttf}" "$name"
    done
  } >"$MOVIRA_WORK/wine-fonts.reg"
  wine regedit /S "Z:${MOVIRA_WORK//\//\\}\\wine-fonts.reg" >/dev/null 2>&1
}

movira_start_weston() {
  local socket="$1"
  shift
  # No panel, no on-screen keyboard, no X server of Weston's own.
  cat >"$MOVIRA_WORK/weston.ini" <<'INI'
[core]
xwayland=false
[shell]
panel-position=none
[input-method]
path=/bin/true
INI
  XDG_RUNTIME_DIR="$MOVIRA_WORK" weston --use-pixman --idle-time=0 --socket="$socket" \
    --config="$MOVIRA_WORK/weston.ini" "$@" >"$MOVIRA_WORK/weston.log" 2>&1 &
  movira_started $!
  if ! movira_wait_for 15 "Weston's socket" python3 -c \
    'import socket, sys; socket.socket(socket.AF_UNIX).connect(sys.argv[1])' "$MOVIRA_WORK/$socket"; then
    echo "Weston did not start:" >&2
    tail -n 20 "$MOVIRA_WORK/weston.log" >&2
    return 1
  fi
}
