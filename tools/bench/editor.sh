#!/usr/bin/env bash
# Measures opening a 5 MB rich-text file in the editor under Wine against a
# bare rich edit streaming the same file. Not a test.
#   tools/bench/editor.sh [RUNS [KILOBYTES]]     (needs tools/build.sh win)
# 256 KB by default: under Wine a bare rich edit takes tens of seconds to
# clear that much text again, and minutes beyond 1 MB; pass 5120 for 5 MB on
# Windows.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
bench=$here/build/win/tests/app/velk-bench-editor.exe
[[ -e $bench ]] || { echo "missing $bench: build win first" >&2; exit 1; }
exec "$here/tools/wine-run.sh" "$bench" "${1:-5}" "${2:-256}"
