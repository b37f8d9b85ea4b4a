#!/usr/bin/env bash
# Inflate speed of the setup loader's core against pigz: packs a 100 MB
# payload of this machine's programs and libraries (the same files on every
# run of one machine) into a one-entry archive at level 9, then unpacks it
# through the core (65,536-byte input chunks, 4,096-byte output blocks,
# every check) to /dev/null in a native build without sanitizers, and runs
# `pigz -dz` on the same zlib stream to /dev/null, the two interleaved run
# by run. Prints both times (medians with their spread) and the throughput
# ratio, pigz's median time over the core's. Not a test.
#   tools/bench/loader_inflate.sh [RUNS]
set -euo pipefail
source "$(dirname "$0")/native.sh"
source "$(dirname "$0")/stats.sh"
runs=${1:-7}
command -v pigz >/dev/null || { echo "pigz is missing: run tools/setup.sh" >&2; exit 1; }

bench_build velk-bench-loader
work=$(mktemp -d /tmp/velk-bench-loader.XXXXXX)
trap 'rm -rf "$work"' EXIT

source "$(dirname "$0")/payload.sh"
limit=$((100 * 1024 * 1024))
machine_payload "$work/payload" "$limit"
"$bench/tools/bench/velk-bench-loader" make "$work/payload" "$work/files.1" "$work/entry.zz"

echo "load before: $(load_average)"
ours=() theirs=() ours_cpu=() theirs_cpu=()
for _ in $(seq "$runs"); do
  timed "$bench/tools/bench/velk-bench-loader" unpack "$work/files.1"
  ours+=("$wall") ours_cpu+=("$cpu")
  timed pigz -dz -c "$work/entry.zz" >/dev/null
  theirs+=("$wall") theirs_cpu+=("$cpu")
done
echo "load after: $(load_average)"
mbs() { LC_ALL=C awk -v n="$limit" -v t="$(median "$@")" 'BEGIN {printf "%.0f MB/s", n / 1048576 / (t / 1000)}'; }
echo "core ms:    $(summary "${ours[@]}") = $(mbs "${ours[@]}"); processor ms $(summary "${ours_cpu[@]}")"
echo "pigz -dz ms: $(summary "${theirs[@]}") = $(mbs "${theirs[@]}"); processor ms $(summary "${theirs_cpu[@]}")"
# Times pigz / ours: the throughput of ours over pigz's.
echo "throughput ratio, ours over pigz's (pigz's time / ours): $(ratio_of "${theirs[*]}" "${ours[*]}") (goal >= 0.8)"
