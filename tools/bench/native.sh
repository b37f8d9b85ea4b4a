# shellcheck shell=bash
# Sourced by the measurement scripts that run natively: build/bench, the
# sanitizer-free host configuration they share, made in one way only.
#   bench_build TARGET...: configures build/bench once (Release, no
#   sanitizers) and builds the targets there; $bench is the folder.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$here/tools/env.sh" || exit
bench=$here/build/bench
bench_build() {
  if [[ ! -f $bench/build.ninja ]]; then
    mkdir -p "$bench"
    quiet "$bench/configure.log" cmake -S "$here" -B "$bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELK_SANITIZE=OFF
  fi
  ninja --quiet -C "$bench" "$@"
}
