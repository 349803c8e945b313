#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the licence line "SPDX-License-Identifier: GPL-3.0-or-later" atop every
# source, build file and script of the repository that lacks one, as a
# comment of its language; after the shebang of a script. Running it again
# changes nothing.
#
#   tools/add-spdx-lines.sh [--check] [folder]
#
# --check changes nothing: it lists the files without the line and fails when
# there is one. The folder (default: the repository's root) is read through
# git (tracked and new files, not the ignored ones) when it is a work tree,
# otherwise whole, without build trees.
#
# Which files, and how:
#   C++ sources and headers, *.h.in          // SPDX-...
#   CMakeLists.txt, *.cmake                  # SPDX-...
#   shell and Python scripts, any file that
#   starts with "#!" (not .ci/)              # SPDX-... after the shebang
#   desktop entries                          # SPDX-...
#   manual pages (*.1, *.1.in)               .\" SPDX-...
#   NSIS scripts (*.nsi, *.nsh)              ; SPDX-...
# Left without: CMakePresets.json (JSON has no comments), the AppStream
# metainfo (its metadata licence is CC0-1.0, which it states itself), the
# Debian copyright and changelog files (fixed formats), pictures, the fuzz
# seed corpora, Markdown and the licence text. The CI entry .ci/ belongs to
# the machinery that runs it.
set -euo pipefail

identifier="SPDX-License-Identifier: GPL-3.0-or-later"
check=0
if [ "${1:-}" = --check ]; then
  check=1
  shift
fi
folder="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$folder"

list_files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files --cached --others --exclude-standard
  else
    find . -path ./.git -prune -o -path './build*' -prune -o -type f -print | sed 's|^\./||'
  fi
}

starts_with_shebang() {
  local first=""
  IFS= read -r -n 2 first <"$1" 2>/dev/null || true
  [ "$first" = "#!" ]
}

# The comment that carries the line in this file, or nothing.
comment_for() {
  local file=$1
  case "$file" in
    .ci/* | */.ci/* | fuzz/corpus/* | */fuzz/corpus/*) return ;;
  esac
  case "${file##*/}" in
    *.cpp | *.cc | *.h | *.hpp | *.h.in) echo "// $identifier" ;;
    CMakeLists.txt | *.cmake | *.cmake.in) echo "# $identifier" ;;
    *.sh | *.py | *.desktop) echo "# $identifier" ;;
    *.1 | *.1.in) echo ".\\\" $identifier" ;;
    *.nsi | *.nsh) echo "; $identifier" ;;
    *) if starts_with_shebang "$file"; then echo "# $identifier"; fi ;;
  esac
}

missing=0
while IFS= read -r file; do
  [ -f "$file" ] || continue
  comment=$(comment_for "$file")
  [ -n "$comment" ] || continue
  # Already there: within the first lines, whatever the comment looks like.
  head -n 3 "$file" | grep -q "SPDX-License-Identifier:" && continue
  if [ "$check" -eq 1 ]; then
    echo "$file"
    missing=1
    continue
  fi
  temporary=$(mktemp "$file.XXXXXX")
  if starts_with_shebang "$file"; then
    { head -n 1 "$file"; printf '%s\n' "$comment"; tail -n +2 "$file"; } >"$temporary"
  else
    { printf '%s\n' "$comment"; cat "$file"; } >"$temporary"
  fi
  chmod --reference="$file" "$temporary"
  mv "$temporary" "$file"
  echo "$file"
done < <(list_files)

if [ "$missing" -eq 1 ]; then
  echo "These files lack the line \"$identifier\": run tools/add-spdx-lines.sh." >&2
  exit 1
fi
