#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the installer's two lists of the staged files, run by Movira.nsi
# through !system while makensis reads it:
#
#   stage-files.sh <stage folder> <install list> <uninstall list>
#
# The install list has a File line for every file of the stage (and a
# CreateDirectory for every folder, empty ones too); the uninstall list a
# Delete line for each of those files and an RMDir (never /r) for each
# folder, the deepest first. Both come from the one walk of the stage, so the
# uninstaller removes exactly what the installer put there, and nothing a
# person keeps in the same folder.
set -euo pipefail

fail() {
  echo "stage-files.sh: $*" >&2
  exit 1
}

[ $# -eq 3 ] || fail "usage: stage-files.sh <stage folder> <install list> <uninstall list>"
stage=$1
install_list=$2
uninstall_list=$3
[ -d "$stage" ] || fail "no stage folder $stage"
stage=$(cd "$stage" && pwd)
[ -f "$stage/Movira.exe" ] || fail "the stage $stage has no Movira.exe"
# The installer writes its uninstaller under this name itself.
[ ! -e "$stage/Uninstall.exe" ] || fail "the stage $stage holds an Uninstall.exe of its own"

# A name that Windows cannot hold, or that NSIS would read as a wildcard or
# the end of a string, is refused rather than mangled: the installer must
# install what the stage holds under the same names.
check_name() {
  case "$1" in
    *'${'*) fail "the name '$1' would be read by makensis as a define" ;;
    *[[:cntrl:]]* | *[\\\"\<\>\:\|\?\*]*) fail "the name '$1' cannot be installed on Windows" ;;
  esac
}
# A path inside the installed folder as an NSIS string, from one relative to
# the stage: inside the string only $ is special (a variable), and $$ is the
# sign itself.
installed() {
  local relative=${1//\$/\$\$}
  relative=${relative//\//\\}
  printf '"$INSTDIR%s"' "${relative:+\\$relative}"
}
check_name "${stage#/}"

other=$(cd "$stage" && find . -mindepth 1 ! -type f ! -type d -print -quit)
[ -z "$other" ] || fail "the stage holds $other, which is neither a file nor a folder"

# The stage's folders and files, relative to it, sorted the same on every
# machine; one a line, so a name with a line break is refused first. No
# process substitution: makensis may run in a root without /dev/fd.
odd=$(cd "$stage" && find . -name "*"$'\n'"*" -print -quit)
[ -z "$odd" ] || fail "a name in the stage holds a line break: $odd"
listed() { (cd "$stage" && find . -mindepth 1 -type "$1" | sed 's|^\./||' | LC_ALL=C sort); }
folders=()
files=()
[ -z "$(listed d)" ] || readarray -t folders <<<"$(listed d)"
readarray -t files <<<"$(listed f)"
for path in "${folders[@]}" "${files[@]}"; do
  check_name "$path"
done

{
  echo "; The files of the stage, written by stage-files.sh."
  for folder in "${folders[@]}"; do
    echo "CreateDirectory $(installed "$folder")"
  done
  current=none
  for file in "${files[@]}"; do
    folder=$(dirname "$file")
    [ "$folder" != . ] || folder=""
    if [ "$folder" != "$current" ]; then
      echo "SetOutPath $(installed "$folder")"
      current=$folder
    fi
    # The source is read when makensis runs: no variables there, only
    # defines, which check_name keeps out.
    echo "File \"$stage/$file\""
  done
  # Shortcuts take the output folder as their working folder.
  echo "SetOutPath $(installed "")"
} >"$install_list"

{
  echo "; The files of the stage, written by stage-files.sh."
  for file in "${files[@]}"; do
    echo "Delete $(installed "$file")"
  done
  # Deepest first: in reverse order a folder comes after everything in it.
  for ((i = ${#folders[@]} - 1; i >= 0; i--)); do
    echo "RMDir $(installed "${folders[i]}")"
  done
} >"$uninstall_list"
