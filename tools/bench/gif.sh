#!/usr/bin/env bash
# The GIF reader against gif2rgb on a 100-frame 640x480 animation (see
# tools/bench/gif/bench_gif.cpp). Builds its own sanitizer-free host
# configuration (build/bench).
#   tools/bench/gif.sh [FRAMES] [RUNS]
set -euo pipefail
source "$(dirname "$0")/native.sh"
command -v gif2rgb >/dev/null || { echo "gif2rgb is missing: run tools/setup.sh (giflib-tools)" >&2; exit 1; }
bench_build velk-bench-gif
"$bench/tools/bench/gif/velk-bench-gif" "${1:-100}" "${2:-5}"
