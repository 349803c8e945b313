#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the freedesktop validators on the desktop entry and the metainfo, and
# fails on their warnings too; checks that the metainfo's newest release is
# the project's version.
#
#   validate_desktop_files.sh desktop <file>
#   validate_desktop_files.sh metainfo <file> <version>
set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

case $1 in
  desktop)
    report=$(desktop-file-validate "$2" 2>&1) || { echo "$report" >&2; fail "desktop-file-validate rejects $2"; }
    echo "$report"
    # Hints (a category that could be extended) are advice; warnings are not.
    if grep -Eq ': (error|warning):' <<<"$report"; then fail "desktop-file-validate warns about $2"; fi
    ;;
  metainfo)
    appstreamcli validate --no-net --strict --pedantic "$2" || fail "appstreamcli rejects $2"
    newest=$(grep -o '<release version="[^"]*"' "$2" | head -n 1 | cut -d'"' -f2)
    [ "$newest" = "$3" ] || fail "the newest release in $2 is '$newest', the project is at $3"
    ;;
  *)
    fail "unknown check '$1'"
    ;;
esac
echo "OK: $2"
