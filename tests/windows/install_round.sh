#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows setup program's whole round under Wine, on a virtual X server
# with openbox, in a Wine prefix of its own made for the run:
#  0. its wizard in Spanish, also under an English Windows; cancelled, it
#     leaves nothing and ends with exit code 1;
#  1. a silent per-user install: the files in %LOCALAPPDATA%\Programs\Movira,
#     the Settings › Apps entry (HKCU's Uninstall key) and the Start-menu
#     shortcut, and no desktop shortcut, which was not asked for;
#  2. the program started from that shortcut: its window appears, the due
#     date typed into the focused field gives the probable delivery date,
#     read off the window by OCR;
#  3. while it runs, neither the uninstaller nor the setup program touches
#     the installed files: both fail with exit code 2;
#  4. the program closed, the setup program run again over it (with
#     /DESKTOP, and a /D= that an upgrade must not follow): the same folder,
#     the same single entry, a damaged file replaced, the desktop shortcut;
#     the uninstaller of a copy of the folder removes the copy alone;
#  5. an all-users installation beside it (/AllUsers: Program Files, HKLM,
#     the common Start menu), which Wine's user, an administrator, may choose;
#  6. the silent uninstall of each, the all-users one leaving the current
#     user's alone; then no file, folder, shortcut or entry is left;
#  7. into a folder of the person's own (/D=): their file and folder stay;
#  8. the portable zip, unpacked into a folder with a blank and an accent:
#     the program runs from there, computes and writes nothing;
#  9. after a restart, nothing in the prefix or its registry names Movira
#     or its maker.
#
#   tests/windows/install_round.sh <setup program> [version]
#
# The version is the one the entry must show; without it, the one in the
# setup program's name (Movira-<version>-setup.exe), if any.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
. "$root/tools/lib.sh"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

[ $# -ge 1 ] && [ $# -le 2 ] || fail "usage: install_round.sh <setup program> [version]"
[ -f "$1" ] || fail "no setup program $1"
setup="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
version=${2:-}
if [ -z "$version" ] && [[ "$(basename "$setup")" =~ ^Movira-([0-9][0-9.]*)-setup\.exe$ ]]; then
  version=${BASH_REMATCH[1]}
fi

movira_install_missing wine wine64 fonts-wine xvfb openbox x11-utils xdotool wmctrl \
  imagemagick tesseract-ocr tesseract-ocr-spa
movira_require wine wineserver winepath Xvfb openbox xprop xdotool wmctrl import convert tesseract

started=$(movira_clock)
movira_work_dir
movira_start_xvfb 1280x1024
movira_start_openbox

# Wine's files, and the home folder its prefix links Desktop and Documents
# to, stay in the scratch folder. No Mono or Gecko prompt, no menu entries
# written for the Linux desktop, no debugging chatter. The Spanish locale
# gives the program the regional settings (day/month/year) it is used with.
export HOME="$MOVIRA_WORK/home" WINEPREFIX="$MOVIRA_WORK/wine" WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" WINEDEBUG=-all
export LANG=es_MX.UTF-8 LC_ALL=es_MX.UTF-8
mkdir -p "$HOME" "$WINEPREFIX"
log="$MOVIRA_WORK/wine.log"

# Whether the process PID has ended (a child not yet waited for is a zombie
# then, which kill -0 still finds).
ended() {
  local state
  state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null) || return 0
  [ "${state%% *}" = Z ]
}

# A server of our own, started first: one that wine started itself would
# inherit the test's output and hold the pipes of whoever runs the test. It
# takes connections once its socket is in its folder, which it works in
# (Debian's Wine makes that folder with a random name under /tmp).
wineserver -f -p >"$MOVIRA_WORK/wineserver.log" 2>&1 &
wineserver_pid=$!
movira_started "$wineserver_pid"
listening() { test -S "$(readlink "/proc/$wineserver_pid/cwd")/socket"; }
movira_wait_for 20 "wineserver's socket" listening || fail "wineserver did not start: $(cat "$MOVIRA_WORK/wineserver.log")"
server_dir=$(readlink "/proc/$wineserver_pid/cwd")
# Wine shut down: every program of the prefix ended, the registry written to
# its files, the server gone.
stop_wine() {
  wineserver -k >>"$log" 2>&1 || true
  movira_wait_for 30 "wineserver's end" ended "$wineserver_pid"
}
# The server leaves its folder behind, and Debian's Wine the random one
# around it, which only this server used.
remove_server_dir() {
  rm -rf "$server_dir"
  rmdir "${server_dir%/*}" 2>/dev/null || true
}
trap 'stop_wine || true; movira_cleanup; remove_server_dir' EXIT

# wine PROGRAM ARGUMENTS... within SECONDS: its output in $MOVIRA_WORK/out,
# its exit status as the function's.
windows_run() {
  local seconds=$1 what=$2 pid status=0
  shift 2
  wine "$@" >"$MOVIRA_WORK/out" 2>>"$log" </dev/null &
  pid=$!
  if ! movira_wait_for "$seconds" "$what" ended "$pid"; then
    kill "$pid" 2>/dev/null || true
    fail "$what did not end within $seconds s"
  fi
  wait "$pid" || status=$?
  return "$status"
}

windows_run 300 "wineboot -i" wineboot -i || fail "wineboot -i failed (see $log)"
# Debian's Wine looks for its own fonts outside the prefix, where it does not
# install them; without them text is drawn in no face at all.
cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"

# The value of a Windows environment variable, and the Unix path of a
# Windows one.
windows_variable() {
  windows_run 60 "cmd's echo of %$1%" cmd /c echo "%$1%" || fail "cmd /c echo %$1% failed"
  tr -d '\r' <"$MOVIRA_WORK/out"
}
unix_path() {
  windows_run 60 "winepath of $1" winepath -u "$1" || fail "winepath -u $1 failed"
  tr -d '\r' <"$MOVIRA_WORK/out"
}

local_app_data=$(windows_variable LOCALAPPDATA)
app_data=$(windows_variable APPDATA)
program_data=$(windows_variable ProgramData)
program_files=$(windows_variable ProgramFiles)
user_profile=$(windows_variable USERPROFILE)
public=$(windows_variable PUBLIC)
[[ "$local_app_data" == [A-Z]:\\* ]] || fail "%LOCALAPPDATA% is '$local_app_data'"
key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Movira'

# reg_value ROOT NAME: the value NAME of the Uninstall key under ROOT (HKCU,
# HKLM), as reg prints it; fails when the key or the value is missing.
reg_value() {
  windows_run 60 "reg query" reg query "$1\\$key" /v "$2" || return 1
  tr -d '\r' <"$MOVIRA_WORK/out" | sed -n "s/^    $2    REG_[A-Z_]*    //p"
}
key_exists() { windows_run 60 "reg query" reg query "$1\\$key"; }
# The words of "/D=FOLDER" or "_?=FOLDER" as wine must be given them. NSIS
# reads either only unquoted, as the last thing on its command line, spaces
# and all; wine quotes an argument that holds a space, and joins its
# arguments with one.
last_option() { read -ra last_words <<<"$1"; }
# How many entries of Settings › Apps under ROOT are named Movira.
entries_named_movira() {
  windows_run 60 "reg query" reg query "$1\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" /s ||
    fail "reg query of $1's Uninstall keys failed"
  tr -d '\r' <"$MOVIRA_WORK/out" | grep -c '^    DisplayName    REG_SZ    Movira$' || true
}
expect_value() {
  local actual
  actual=$(reg_value "$1" "$2") || fail "$1\\$key has no value $2"
  [ "$actual" = "$3" ] || fail "$1\\$key: $2 is '$actual', not '$3'"
}

# The files under a Unix folder, relative to it, with their sizes.
listing() { (cd "$1" && find . \( -type f -printf 'f %s %p\n' \) -o -printf '%y %p\n' | LC_ALL=C sort); }

# check_installed ROOT FOLDER SHORTCUTS: the files, the entry under ROOT for
# the Windows folder FOLDER, and the Start-menu shortcut in the Windows
# folder SHORTCUTS.
check_installed() {
  local hive=$1 folder=$2 shortcuts=$3 unix bytes files kib estimated
  unix=$(unix_path "$folder")
  for file in Movira.exe COPYING.txt Uninstall.exe; do
    [ -f "$unix/$file" ] || fail "no $folder\\$file"
  done
  [ -n "$(find "$unix/licenses" -type f 2>/dev/null)" ] || fail "no licences in $folder\\licenses"
  expect_value "$hive" DisplayName Movira
  expect_value "$hive" Publisher "Quirvel - Ostrivan"
  expect_value "$hive" InstallLocation "$folder"
  expect_value "$hive" DisplayIcon "$folder\\Movira.exe,0"
  expect_value "$hive" UninstallString "\"$folder\\Uninstall.exe\""
  expect_value "$hive" QuietUninstallString "\"$folder\\Uninstall.exe\" /S"
  expect_value "$hive" NoModify 0x1
  expect_value "$hive" NoRepair 0x1
  if [ -n "$version" ]; then
    expect_value "$hive" DisplayVersion "$version"
  else
    [ -n "$(reg_value "$hive" DisplayVersion)" ] || fail "$hive\\$key has an empty DisplayVersion"
  fi
  # KiB of the installed files: at least their sum, at most one more for
  # each file (each rounded up on its own).
  bytes=$(find "$unix" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')
  files=$(find "$unix" -type f | wc -l)
  kib=$(((bytes + 1023) / 1024))
  estimated=$(($(reg_value "$hive" EstimatedSize)))
  [ "$estimated" -ge "$kib" ] && [ "$estimated" -le $((kib + files)) ] ||
    fail "EstimatedSize is $estimated KiB; the $files installed files take $bytes bytes"
  [ "$(entries_named_movira "$hive")" -eq 1 ] || fail "$hive has more than one entry named Movira"
  [ -f "$(unix_path "$shortcuts\\Movira.lnk")" ] || fail "no Start-menu shortcut $shortcuts\\Movira.lnk"
}

# check_removed ROOT FOLDER SHORTCUTS DESKTOP: nothing of the installation
# is left.
check_removed() {
  local hive=$1 folder=$2 shortcuts=$3 desktop=$4 unix
  ! key_exists "$hive" || fail "the uninstaller left $hive\\$key"
  unix=$(unix_path "$folder")
  [ ! -e "$unix" ] || fail "the uninstaller left $folder: $(listing "$unix" | tr '\n' ' ')"
  [ ! -e "$(unix_path "$shortcuts\\Movira.lnk")" ] || fail "the uninstaller left $shortcuts\\Movira.lnk"
  [ ! -e "$(unix_path "$desktop\\Movira.lnk")" ] || fail "the uninstaller left $desktop\\Movira.lnk"
}

# The uninstaller started as Settings › Apps starts it: it copies itself to
# %TEMP%, starts the copy and returns at once. The copy removes the entry
# last, so the round waits for that.
key_gone() { ! key_exists "$1"; }
uninstall() {
  local hive=$1 folder=$2
  windows_run 60 "the uninstaller's start" "$folder\\Uninstall.exe" /S || fail "$folder\\Uninstall.exe /S failed"
  movira_wait_for 120 "the uninstaller to remove $hive\\$key" key_gone "$hive" ||
    fail "the uninstaller did not remove $hive\\$key"
}

# What OCR reads on a window: its picture enlarged three times, in grey.
read_window() {
  import -window "$1" "$MOVIRA_WORK/window.png" &&
    convert "$MOVIRA_WORK/window.png" -colorspace Gray -resize 300% "$MOVIRA_WORK/window-3x.png" &&
    tesseract "$MOVIRA_WORK/window-3x.png" - -l spa --psm 11 2>/dev/null | tr -s ' \n' '  '
}
# Gives a window the keyboard focus, once it has it.
has_focus() { [ "$(xdotool getwindowfocus)" = "$1" ]; }
# Asked again while waiting: the window manager may refuse the focus to a
# window it has not finished mapping.
take_focus() {
  xdotool windowactivate "$1" 2>/dev/null || xdotool windowfocus "$1" 2>/dev/null || true
  has_focus "$1"
}
focus() { movira_wait_for 20 "the focus on window $1" take_focus "$1"; }
# The visible windows of the process PID, one a line.
windows_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null; }
has_windows() { [ "$(windows_of "$1" | wc -l)" -ge "$2" ]; }

### 0. The setup program speaks Spanish, also to a person whose Windows
### speaks English; cancelled on its first page, it leaves nothing behind and
### ends with exit code 1.
user_folder="$local_app_data\\Programs\\Movira"
LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 wine "$setup" >>"$log" 2>&1 </dev/null &
setup_pid=$!
movira_started "$setup_pid"
# The wizard's window, once it is up: a large setup program shows a window
# of its own while it unpacks first.
caption="Instalación de Movira"
wizard() {
  local found
  for found in $(windows_of "$setup_pid"); do
    [ "$(xdotool getwindowname "$found" 2>/dev/null)" != "$caption" ] || { echo "$found"; return 0; }
  done
  return 1
}
movira_wait_for 60 "the window '$caption'" wizard ||
  fail "the setup program showed no window '$caption'; it shows: $(for found in $(windows_of "$setup_pid"); do xdotool getwindowname "$found"; done)"
setup_window=$(wizard)
welcome_shown() { read_window "$setup_window" | grep -q 'Bienvenido al Asistente de Instalaci.n de Movira'; }
movira_wait_for 30 "the Spanish welcome page" welcome_shown ||
  fail "the setup program's first page is not the Spanish welcome; OCR reads: $(read_window "$setup_window")"
# Escape is the page's Cancelar, and the box that asks "¿Está seguro...?"
# has Sí as its default button.
focus "$setup_window" || fail "the setup program's window did not take the focus"
xdotool key Escape
movira_wait_for 20 "the box asking whether to leave" has_windows "$setup_pid" 2 || fail "Escape asked nothing"
xdotool key Return
movira_wait_for 30 "the cancelled setup program's end" ended "$setup_pid" || fail "the cancelled setup program did not end"
status=0
wait "$setup_pid" || status=$?
[ "$status" -eq 1 ] || fail "the cancelled setup program ended with status $status, not 1"
! key_exists HKCU && ! key_exists HKLM || fail "the cancelled setup program wrote the Uninstall key"
[ ! -e "$(unix_path "$user_folder")" ] || fail "the cancelled setup program made $user_folder"
echo "OK: the setup program speaks Spanish; cancelled, it leaves nothing"

### 1. Per user, silently.
user_shortcuts="$app_data\\Microsoft\\Windows\\Start Menu\\Programs"
common_shortcuts="$program_data\\Microsoft\\Windows\\Start Menu\\Programs"
desktop="$user_profile\\Desktop"
common_desktop="$public\\Desktop"
windows_run 180 "the silent per-user setup" "$setup" /S || fail "$setup /S failed with status $?"
check_installed HKCU "$user_folder" "$user_shortcuts"
! key_exists HKLM || fail "installed per user, yet HKLM has the Uninstall key"
[ ! -e "$(unix_path "$desktop\\Movira.lnk")" ] || fail "a desktop shortcut that nobody asked for"
user_unix=$(unix_path "$user_folder")
first_listing=$(listing "$user_unix")
echo "OK: installed per user in $user_folder"

### 2. The program, started from its Start-menu shortcut.
windows_run 60 "start of the shortcut" start /unix "$(unix_path "$user_shortcuts\\Movira.lnk")" ||
  fail "start of the Start-menu shortcut failed"
# The caption of the program's main window.
title='Quirvel - Ostrivan'
window_shown() { xdotool search --onlyvisible --name "^$title\$" >/dev/null; }
movira_wait_for 60 "the window '$title'" window_shown || fail "the program showed no window '$title'"
window=$(xdotool search --onlyvisible --name "^$title\$" | head -n 1)
program_pid=$(xprop -id "$window" _NET_WM_PID | awk '{ print $3 }')
[[ "$program_pid" =~ ^[0-9]+$ ]] || fail "the window names no process"
tr '\0' '\n' <"/proc/$program_pid/cmdline" | grep -Fxq "$user_folder\\Movira.exe" ||
  fail "the window is not the installed program's: $(tr '\0' ' ' <"/proc/$program_pid/cmdline")"

# The probable delivery date of a last period begun on 1 January 2025, not
# the tail of another day's date.
due_date='(^|[^0-9])8 de octubre de 2025'
due_date_shown() { read_window "$window" | grep -Eq "$due_date"; }
date_field_focused() { read_window "$window" | grep -q 'Escriba la Fecha de inicio'; }
! due_date_shown || fail "the window shows the due date before any date was typed: $(read_window "$window")"
focus "$window" || fail "the program's window did not take the focus"
# The focus starts in the due-date field, which says so in the status bar.
movira_wait_for 30 "the date field's hint" date_field_focused ||
  fail "the status bar does not show the date field's hint; OCR reads: $(read_window "$window")"
xdotool type --delay 60 '01/01/2025'
xdotool key Return
movira_wait_for 30 "the probable delivery date" due_date_shown ||
  fail "the window does not show '8 de octubre de 2025'; OCR reads: $(read_window "$window")"
echo "OK: the program from the Start menu computes the due date"

### 3. While it runs.
status=0
last_option "_?=$user_folder"
windows_run 60 "the uninstaller" "$user_folder\\Uninstall.exe" /S "${last_words[@]}" || status=$?
[ "$status" -eq 2 ] || fail "Uninstall.exe /S with the program running ended with status $status, not 2"
status=0
windows_run 120 "the setup program" "$setup" /S || status=$?
[ "$status" -eq 2 ] || fail "the setup program with the program running ended with status $status, not 2"
[ "$(listing "$user_unix")" = "$first_listing" ] || fail "the installed files changed while the program ran"
key_exists HKCU || fail "the Uninstall key went while the program ran"
echo "OK: with the program running, the uninstaller and the setup program change nothing and fail"

wmctrl -i -c "$window"
movira_wait_for 30 "the program's end" ended "$program_pid" || fail "the program did not close"

### 4. Over the earlier installation.
echo "damaged" >"$user_unix/COPYING.txt"
last_option '/D=C:\Otra carpeta\Movira'
windows_run 180 "the second setup" "$setup" /S /DESKTOP "${last_words[@]}" ||
  fail "the setup program over the earlier installation failed"
check_installed HKCU "$user_folder" "$user_shortcuts"
[ ! -e "$(unix_path 'C:\Otra carpeta')" ] || fail "the upgrade went to the /D= folder, not the earlier one"
[ "$(listing "$user_unix")" = "$first_listing" ] || fail "the upgrade changed the installed files: $(listing "$user_unix")"
! grep -qx damaged "$user_unix/COPYING.txt" || fail "the upgrade did not replace COPYING.txt"
[ -f "$(unix_path "$desktop\\Movira.lnk")" ] || fail "/DESKTOP made no desktop shortcut"
echo "OK: installed again in place, one entry, files replaced, desktop shortcut"

### 4b. A copy of the folder elsewhere, a backup say, and the copy's
### uninstaller: it takes away the copy's files only, not the installation's
### entry or shortcuts. Run in place (_?=) it cannot delete itself, but it
### returns when it is done.
copy_folder="$user_profile\\Copia de Movira"
copy_unix=$(unix_path "$copy_folder")
cp -a "$user_unix" "$copy_unix"
last_option "_?=$copy_folder"
windows_run 60 "the copy's uninstaller" "$copy_folder\\Uninstall.exe" /S "${last_words[@]}" ||
  fail "the copy's uninstaller failed"
[ "$(listing "$copy_unix")" = "$(printf 'd .\nf %s ./Uninstall.exe' "$(stat -c %s "$user_unix/Uninstall.exe")")" ] ||
  fail "the copy's uninstaller left: $(listing "$copy_unix")"
rm -r "$copy_unix"
expect_value HKCU InstallLocation "$user_folder"
[ "$(listing "$user_unix")" = "$first_listing" ] || fail "the copy's uninstaller changed $user_folder"
[ -f "$(unix_path "$user_shortcuts\\Movira.lnk")" ] && [ -f "$(unix_path "$desktop\\Movira.lnk")" ] ||
  fail "the copy's uninstaller removed the installation's shortcuts"
echo "OK: the uninstaller of a copy removes the copy only"

### 5. For all users as well, beside the installation for the current user:
### Settings › Apps lists both, each in its own root.
all_folder="$program_files\\Movira"
windows_run 180 "the silent all-users setup" "$setup" /S /AllUsers || fail "$setup /S /AllUsers failed"
check_installed HKLM "$all_folder" "$common_shortcuts"
expect_value HKCU InstallLocation "$user_folder"
[ "$(listing "$user_unix")" = "$first_listing" ] || fail "the all-users setup changed $user_folder"
echo "OK: installed for all users in $all_folder"

### 6. Silent uninstall of each: the all-users one first, which must find its
### own scope although the current user has Movira too.
uninstall HKLM "$all_folder"
check_removed HKLM "$all_folder" "$common_shortcuts" "$common_desktop"
key_exists HKCU || fail "the all-users uninstaller removed the current user's entry"
[ "$(listing "$user_unix")" = "$first_listing" ] || fail "the all-users uninstaller changed $user_folder"
[ -f "$(unix_path "$user_shortcuts\\Movira.lnk")" ] && [ -f "$(unix_path "$desktop\\Movira.lnk")" ] ||
  fail "the all-users uninstaller removed the current user's shortcuts"
echo "OK: uninstalled for all users, the current user's installation kept"
uninstall HKCU "$user_folder"
check_removed HKCU "$user_folder" "$user_shortcuts" "$desktop"
echo "OK: uninstalled per user, nothing left"

### 7. A folder of the person's own, given with /D=: the files that were
### there before stay, and so does the folder.
own_folder="$user_profile\\Mis programas"
own_unix=$(unix_path "$own_folder")
mkdir -p "$own_unix"
echo "mine" >"$own_unix/notas.txt"
own_listing=$(listing "$own_unix")
last_option "/D=$own_folder"
windows_run 180 "the setup into a folder of the person's own" "$setup" /S "${last_words[@]}" ||
  fail "$setup /S /D=$own_folder failed"
check_installed HKCU "$own_folder" "$user_shortcuts"
uninstall HKCU "$own_folder"
[ "$(listing "$own_unix")" = "$own_listing" ] ||
  fail "the uninstaller did not leave exactly the person's own file: $(listing "$own_unix")"
echo "OK: the person's own file and folder kept"

### 8. The portable zip (beside the setup program), unpacked into a folder
### of its own anywhere: the program starts from there, computes, and leaves
### the user's folders and its own as they were.
portable="${setup%-setup.exe}-portable.zip"
[ -f "$portable" ] || fail "no portable zip $portable beside the setup program"
portable_folder='C:\Programas portátiles'
portable_unix=$(unix_path "$portable_folder")
mkdir -p "$portable_unix"
python3 -m zipfile -e "$portable" "$portable_unix" || fail "$portable does not unpack"
exe_folders=("$portable_unix"/Movira-*)
[ ${#exe_folders[@]} -eq 1 ] && [ -f "${exe_folders[0]}/Movira.exe" ] ||
  fail "the portable zip holds no one folder with Movira.exe: $(listing "$portable_unix" | tr '\n' ' ')"
portable_exe="$portable_folder\\$(basename "${exe_folders[0]}")\\Movira.exe"
users_before=$(listing "$WINEPREFIX/drive_c/users")
portable_before=$(listing "$portable_unix")
wine "$portable_exe" >>"$log" 2>&1 </dev/null &
movira_started $!
movira_wait_for 60 "the portable program's window" window_shown || fail "the portable program showed no window '$title'"
window=$(xdotool search --onlyvisible --name "^$title\$" | head -n 1)
program_pid=$(xprop -id "$window" _NET_WM_PID | awk '{ print $3 }')
tr '\0' '\n' <"/proc/$program_pid/cmdline" | grep -Fxq "$portable_exe" ||
  fail "the window is not the portable program's: $(tr '\0' ' ' <"/proc/$program_pid/cmdline")"
focus "$window" || fail "the portable program's window did not take the focus"
movira_wait_for 30 "the date field's hint" date_field_focused ||
  fail "the portable program's status bar does not show the date field's hint; OCR reads: $(read_window "$window")"
xdotool type --delay 60 '01/01/2025'
xdotool key Return
movira_wait_for 30 "the probable delivery date" due_date_shown ||
  fail "the portable program does not show '8 de octubre de 2025'; OCR reads: $(read_window "$window")"
wmctrl -i -c "$window"
movira_wait_for 30 "the portable program's end" ended "$program_pid" || fail "the portable program did not close"
[ "$(listing "$WINEPREFIX/drive_c/users")" = "$users_before" ] ||
  fail "the portable program wrote into the user's folders: $(diff <(echo "$users_before") <(listing "$WINEPREFIX/drive_c/users") | tail -n 5)"
[ "$(listing "$portable_unix")" = "$portable_before" ] || fail "the portable program wrote beside itself"
rm -r "$portable_unix"
echo "OK: the portable folder runs from anywhere, computes and writes nothing"

### 9. Windows restarted, which deletes the uninstallers' copies in %TEMP%,
### and Wine shut down: nothing in the prefix, nor in the home folder its
### Desktop is, bears the name, and the registry does not hold it.
windows_run 120 "wineboot -r" wineboot -r || fail "wineboot -r failed (see $log)"
temp=$(unix_path "$(windows_variable TEMP)")
stop_wine || fail "Wine did not shut down"
left=$(find "$temp" -type f)
[ -z "$left" ] || fail "files left in %TEMP% after the restart: $left"
left=$(find "$WINEPREFIX/drive_c" "$HOME" -iname '*movira*')
[ -z "$left" ] || fail "left in the prefix: $left"
left=$(grep -Eil 'movira|quirvel' "$WINEPREFIX"/*.reg || true)
[ -z "$left" ] || fail "the registry still names Movira: $(grep -Ei 'movira|quirvel' "$WINEPREFIX"/*.reg | head -n 5)"
echo "OK: after a restart nothing of Movira is left in the prefix"

echo "OK: the whole round in $((($(movira_clock) - started) / 100)) s"
