#!/usr/bin/env bash
# Inflate speed of the setup loader's core against pigz: packs a 100 MB
# payload of this machine's programs and libraries (the same files on every
# run of one machine) into a one-entry archive at level 9, then unpacks it
# through the core (65,536-byte input chunks, 4,096-byte output blocks,
# every check) to /dev/null in a native build without sanitizers, and runs
# `pigz -dz` on the same zlib stream. Prints both times and the throughput
# ratio pigz time / core time. Not a test.
#   tools/bench/loader_inflate.sh [RUNS]
set -euo pipefail
source "$(dirname "$0")/native.sh"
runs=${1:-5}
command -v pigz >/dev/null || { echo "pigz is missing: run tools/setup.sh" >&2; exit 1; }

bench_build velk-bench-loader
work=$(mktemp -d /tmp/velk-bench-loader.XXXXXX)
trap 'rm -rf "$work"' EXIT

source "$(dirname "$0")/payload.sh"
limit=$((100 * 1024 * 1024))
machine_payload "$work/payload" "$limit"
"$bench/tools/bench/velk-bench-loader" make "$work/payload" "$work/files.1" "$work/entry.zz"

ms() { echo $(($(date +%s%N) / 1000000)); }
ours=() theirs=()
for _ in $(seq "$runs"); do
  t0=$(ms)
  "$bench/tools/bench/velk-bench-loader" unpack "$work/files.1"
  t1=$(ms)
  pigz -dz -c "$work/entry.zz" >/dev/null
  t2=$(ms)
  ours+=($((t1 - t0)))
  theirs+=($((t2 - t1)))
done
best() { printf '%s\n' "$@" | sort -n | head -1; }
o=$(best "${ours[@]}") p=$(best "${theirs[@]}")
echo "core runs (ms):    ${ours[*]}"
echo "pigz -dz runs (ms): ${theirs[*]}"
awk -v o="$o" -v p="$p" -v n="$limit" 'BEGIN {
  printf "best of each: core %d ms (%.0f MB/s), pigz %d ms (%.0f MB/s): throughput ratio %.3f (goal >= 0.8)\n",
         o, n / 1048576 / (o / 1000), p, n / 1048576 / (p / 1000), p / o }'
