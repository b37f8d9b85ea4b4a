#!/usr/bin/env bash
# build.sh host|win [ninja targets...]  - configure once, then build.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cfg=$1; shift
dir="$here/build/$cfg"
if [[ ! -f $dir/build.ninja ]]; then
  args=(-S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
  [[ $cfg == win ]] && args+=(-DCMAKE_TOOLCHAIN_FILE="$here/cmake/toolchain-mingw32.cmake")
  cmake "${args[@]}" >/dev/null
fi
ninja -C "$dir" "$@" | grep -v '^\[' || true
exit "${PIPESTATUS[0]}"
