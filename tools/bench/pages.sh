#!/usr/bin/env bash
# The viewer's document builder and layout (fake measurer, width 1000)
# against `w3m -dump -cols 140` on the IC result page of ROWS rows, a
# 200 x 30 table and tables nested 6 deep: best times and ratios. Builds its
# own sanitizer-free host configuration (build/bench).
#   tools/bench/pages.sh [ROWS] [RUNS]
set -euo pipefail
source "$(dirname "$0")/native.sh"
rows=${1:-3000} runs=${2:-5}
command -v w3m >/dev/null || { echo "w3m is missing: run tools/setup.sh (w3m)" >&2; exit 1; }
bench_build icpage velk-bench-pages
page=$(mktemp /tmp/velk-icpage.XXXXXX)
trap 'rm -f "$page"' EXIT
"$bench/tools/icpage/icpage" "$rows" >"$page"
"$bench/tools/bench/pages/velk-bench-pages" "$page" "$runs"
