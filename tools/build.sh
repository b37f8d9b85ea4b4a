#!/usr/bin/env bash
# build.sh host|win [ninja targets...]  - configure once, then build.
# Quiet on success but for warnings; a failure shows what failed (CMake's log,
# ninja's FAILED lines and the compiler's messages) and ends the script with
# that step's status.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/tools/env.sh"
cfg=${1:-}
if [[ $cfg != host && $cfg != win ]]; then
  echo "usage: tools/build.sh host|win [ninja targets...]" >&2
  exit 2
fi
shift
dir="$here/build/$cfg"
if [[ ! -f $dir/build.ninja ]]; then
  args=(-S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
  [[ $cfg == win ]] && args+=(-DCMAKE_TOOLCHAIN_FILE="$here/cmake/toolchain-mingw32.cmake")
  mkdir -p "$dir"
  quiet "$dir/configure.log" cmake "${args[@]}"
fi
# --quiet drops the progress lines and keeps everything else.
exec ninja --quiet -C "$dir" "$@"
