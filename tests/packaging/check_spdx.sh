#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The licence line atop every source, and the script that puts it there.
#
#   check_spdx.sh repository <script> <source folder>
#       every source, build file and script of the folder carries the line;
#   check_spdx.sh script <script>
#       on a small tree of its own, the script puts the right comment in the
#       right place of each kind of file, leaves the others alone, keeps the
#       files' modes, changes nothing when run again, and its --check mode
#       fails on a file without the line.
set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

script=$2
case $1 in
  repository)
    "$script" --check "$3" || fail "sources without the licence line (listed above)"
    echo "OK: every source carries the licence line"
    exit 0
    ;;
  script) ;;
  *) fail "unknown check $1" ;;
esac

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
line="SPDX-License-Identifier: GPL-3.0-or-later"

# file | content before (printf format) | first two lines after (printf format)
cases=$(
  cat <<'EOF'
core/Dates.cpp|int x;\n|// SPDX-License-Identifier: GPL-3.0-or-later\nint x;
core/Dates.h|#pragma once\n|// SPDX-License-Identifier: GPL-3.0-or-later\n#pragma once
app/Settings.h.in|#define X "@X@"\n|// SPDX-License-Identifier: GPL-3.0-or-later\n#define X "@X@"
CMakeLists.txt|project(x)\n|# SPDX-License-Identifier: GPL-3.0-or-later\nproject(x)
cmake/Install.cmake|include(CPack)\n|# SPDX-License-Identifier: GPL-3.0-or-later\ninclude(CPack)
run.sh|#!/usr/bin/env bash\nset -e\n|#!/usr/bin/env bash\n# SPDX-License-Identifier: GPL-3.0-or-later
tools/seeds.py|#!/usr/bin/python3\nprint()\n|#!/usr/bin/python3\n# SPDX-License-Identifier: GPL-3.0-or-later
tools/helper|#!/bin/sh\nexit 0\n|#!/bin/sh\n# SPDX-License-Identifier: GPL-3.0-or-later
no-shebang.sh|echo hola\n|# SPDX-License-Identifier: GPL-3.0-or-later\necho hola
resources/org.example.X.desktop|[Desktop Entry]\n|# SPDX-License-Identifier: GPL-3.0-or-later\n[Desktop Entry]
docs/man/x.1.in|.TH X 1\n|.\\" SPDX-License-Identifier: GPL-3.0-or-later\n.TH X 1
packaging/windows/Setup.nsi|Unicode true\n|; SPDX-License-Identifier: GPL-3.0-or-later\nUnicode true
core/Marked.cpp|// SPDX-License-Identifier: GPL-3.0-or-later\nint y;\n|// SPDX-License-Identifier: GPL-3.0-or-later\nint y;
tools/marked.sh|#!/bin/sh\n# SPDX-License-Identifier: GPL-3.0-or-later\n|#!/bin/sh\n# SPDX-License-Identifier: GPL-3.0-or-later
CMakePresets.json|{\n  "version": 3\n|{\n  "version": 3
resources/org.example.X.metainfo.xml.in|<?xml version="1.0"?>\n<component/>\n|<?xml version="1.0"?>\n<component/>
README.md|# X\ntext\n|# X\ntext
fuzz/corpus/seed-00|#!not a script, a seed\n|#!not a script, a seed
.ci/run|#!/usr/bin/env bash\n./test.sh\n|#!/usr/bin/env bash\n./test.sh
build/generated.cpp|int z;\n|int z;
EOF
)

while IFS='|' read -r file before _; do
  mkdir -p "$tree/$(dirname "$file")"
  # shellcheck disable=SC2059
  printf "$before" >"$tree/$file"
done <<<"$cases"
chmod 755 "$tree/run.sh" "$tree/tools/helper"

"$script" --check "$tree" >"$tree.list" 2>/dev/null && fail "--check passed on a tree without licence lines"
for file in core/Dates.cpp run.sh tools/helper docs/man/x.1.in packaging/windows/Setup.nsi; do
  grep -Fxq "$file" "$tree.list" || fail "--check did not name $file: $(cat "$tree.list")"
done
for file in core/Marked.cpp CMakePresets.json README.md fuzz/corpus/seed-00 .ci/run build/generated.cpp; do
  grep -Fxq "$file" "$tree.list" && fail "--check named $file, which needs no line"
done
rm -f "$tree.list"

"$script" "$tree" >/dev/null
while IFS='|' read -r file _ after; do
  # shellcheck disable=SC2059
  expected=$(printf "$after")
  actual=$(head -n 2 "$tree/$file")
  [ "$actual" = "$expected" ] || fail "$file begins with
$actual
instead of
$expected"
  count=$(grep -c "$line" "$tree/$file" || true)
  [ "$count" -le 1 ] || fail "$file has the line $count times"
done <<<"$cases"
[ -x "$tree/run.sh" ] && [ -x "$tree/tools/helper" ] || fail "the scripts lost their executable mode"

digest() { (cd "$tree" && find . -type f -exec md5sum {} + | sort); }
before=$(digest)
"$script" "$tree" >/dev/null
[ "$(digest)" = "$before" ] || fail "a second run changed files"
"$script" --check "$tree" >/dev/null || fail "--check fails after the script has run"
echo "OK: the licence-line script"
