#!/usr/bin/env bash
# Measures the installer's translator under Wine: parsing both shipped
# languages, and translating and setting the fonts of the translated test
# form. Not a test.
#   tools/bench/translator.sh [RUNS]     (needs tools/build.sh win)
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
bench=$here/build/win/tests/installer/velk-bench-translator.exe
[[ -e $bench ]] || { echo "missing $bench: build win first" >&2; exit 1; }
exec "$here/tools/wine-run.sh" "$bench" "${1:-20}"
