#!/usr/bin/env bash
# The viewer's tokenizer against `xmllint --html --noout` on the IC result
# page of 3000 rows repeated to 20 MB: MB/s of each and their ratio. Builds
# its own sanitizer-free host configuration (build/bench).
#   tools/bench/tokenizer.sh [ROWS] [MEGABYTES] [RUNS]
set -euo pipefail
source "$(dirname "$0")/native.sh"
rows=${1:-3000} megabytes=${2:-20} runs=${3:-5}
command -v xmllint >/dev/null || { echo "xmllint is missing: run tools/setup.sh (libxml2-utils)" >&2; exit 1; }
bench_build icpage velk-bench-tokenizer
page=$(mktemp /tmp/velk-icpage.XXXXXX)
trap 'rm -f "$page"' EXIT
"$bench/tools/icpage/icpage" "$rows" >"$page"
"$bench/tools/bench/tokenizer/velk-bench-tokenizer" "$page" "$megabytes" "$runs"
