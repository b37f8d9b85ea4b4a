#!/usr/bin/env bash
# The viewer control under Wine on the IC result page of N hits (default
# 3000): medians of RUNS (default 100) for LoadHtmlFromStrings until laid
# out, one PageDown step and a full 1024 x 768 repaint. Not a test; needs
# the win and host configurations built (tools/build.sh win, host).
#   tools/bench/viewer.sh [HITS] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
hits=${1:-3000} runs=${2:-100}
page=$(mktemp --suffix=.htm)
trap 'rm -f "$page"' EXIT
"$here/build/host/tools/icpage/icpage" "$hits" >"$page"
"$here/tools/wine-run.sh" "$here/build/win/tools/bench/viewer/velk-bench-viewer.exe" "$page" "$runs"
