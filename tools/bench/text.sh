#!/usr/bin/env bash
# The viewer's line layout on 2 MB of paragraphs at width 700: natively with
# the fake measurer against `fold -s -w 100` (its own sanitizer-free host
# configuration, build/bench), then under Wine with GDI when the win
# configuration is built. Not a test.
#   tools/bench/text.sh [MEGABYTES] [RUNS]
set -euo pipefail
source "$(dirname "$0")/native.sh"
megabytes=${1:-2} runs=${2:-5}
bench_build velk-bench-text
echo "== native, fake measurer"
"$bench/tools/bench/text/velk-bench-text" "$megabytes" "$runs"
win=$here/build/win/tools/bench/text/velk-bench-text.exe
if [[ -e $win ]]; then
  echo "== Wine, GDI"
  "$here/tools/wine-run.sh" "$win" "$megabytes" "$runs"
else
  echo "(no $win: run tools/build.sh win for the GDI measurement)"
fi
