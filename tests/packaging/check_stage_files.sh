#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The lists of staged files that the Windows setup program is built from
# (packaging/windows/stage-files.sh): on a small stage of its own, every file
# is installed from its own path into the same place under $INSTDIR and
# deleted from there, every folder (an empty one too) made and removed, the
# deepest first, never with /r; a $ in a name is written as NSIS reads it;
# and a stage that Windows or makensis could not take as it is is refused.
#
#   check_stage_files.sh <stage-files.sh>
set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

stage="$work/stage dir"
mkdir -p "$stage/licenses/qt" "$stage/empty"
printf 'x' >"$stage/Movira.exe"
printf 'x' >"$stage/COPYING.txt"
printf 'x' >"$stage/licenses/qt/LICENSE.GPL3"
printf 'x' >"$stage/licenses/cost \$5 (note).txt"

bash "$script" "$stage" "$work/install.nsh" "$work/uninstall.nsh" ||
  fail "stage-files.sh refused a stage Windows can hold"

# The two lists as they must be, line for line.
cat >"$work/install.expected" <<EOF
; The files of the stage, written by stage-files.sh.
CreateDirectory "\$INSTDIR\\empty"
CreateDirectory "\$INSTDIR\\licenses"
CreateDirectory "\$INSTDIR\\licenses\\qt"
SetOutPath "\$INSTDIR"
File "$stage/COPYING.txt"
File "$stage/Movira.exe"
SetOutPath "\$INSTDIR\\licenses"
File "$stage/licenses/cost \$5 (note).txt"
SetOutPath "\$INSTDIR\\licenses\\qt"
File "$stage/licenses/qt/LICENSE.GPL3"
SetOutPath "\$INSTDIR"
EOF
cat >"$work/uninstall.expected" <<'EOF'
; The files of the stage, written by stage-files.sh.
Delete "$INSTDIR\COPYING.txt"
Delete "$INSTDIR\Movira.exe"
Delete "$INSTDIR\licenses\cost $$5 (note).txt"
Delete "$INSTDIR\licenses\qt\LICENSE.GPL3"
RMDir "$INSTDIR\licenses\qt"
RMDir "$INSTDIR\licenses"
RMDir "$INSTDIR\empty"
EOF
diff -u "$work/install.expected" "$work/install.nsh" >&2 || fail "the install list differs (above)"
diff -u "$work/uninstall.expected" "$work/uninstall.nsh" >&2 || fail "the uninstall list differs (above)"
echo "OK: the lists of a stage"

# refused NAME-OF-THE-CASE COMMAND...: COMMAND makes the stage $bad, which
# holds Movira.exe, one that stage-files.sh must refuse, writing no list.
bad="$work/bad"
refused() {
  local what=$1
  shift
  rm -rf "$bad" "$work/i.nsh" "$work/u.nsh"
  mkdir -p "$bad"
  printf 'x' >"$bad/Movira.exe"
  "$@"
  if bash "$script" "$bad" "$work/i.nsh" "$work/u.nsh" 2>/dev/null; then
    fail "stage-files.sh took a stage with $what"
  fi
  [ ! -s "$work/i.nsh" ] || fail "stage-files.sh wrote an install list for a stage with $what"
}
refused "no Movira.exe" rm "$bad/Movira.exe"
refused "an Uninstall.exe of its own" touch "$bad/Uninstall.exe"
refused "a wildcard in a name" touch "$bad/a*b.txt"
refused "a colon in a name" touch "$bad/a:b.txt"
refused "a backslash in a name" touch "$bad/a\\b.txt"
refused "a line break in a name" touch "$bad/a"$'\n'"b.txt"
refused "a makensis define in a name" touch "$bad/a\${X}b.txt"
refused "a symbolic link" ln -s Movira.exe "$bad/other.exe"
echo "OK: stages Windows or makensis could not take are refused"
