#!/usr/bin/env bash
# Packing speed of the setup archive against pigz: packs a 64 MB payload of
# mixed binaries (programs and libraries of this machine, the same files on
# every run of one machine) with TQvrlCompress at level 9 in a native build
# without sanitizers, then runs `pigz -9 -z -p1` (zlib format, one thread)
# on the same files, and prints both times and their ratio. Not a test.
#   tools/bench/archive_pack.sh [RUNS]
set -euo pipefail
source "$(dirname "$0")/native.sh"
runs=${1:-3}
command -v pigz >/dev/null || "$here/tools/setup.sh"

bench_build velk-bench-archive
work=$(mktemp -d /tmp/velk-bench-archive.XXXXXX)
trap 'rm -rf "$work"' EXIT

# 64 MB of regular files from the machine's programs and libraries, sorted
# by name, each under 8 MB, with paths short enough for the archive.
source "$(dirname "$0")/payload.sh"
files=$(machine_files)
payload=()
total=0
limit=$((64 * 1024 * 1024))
while IFS= read -r f; do
  size=$(stat -c %s "$f")
  ((size > 0 && size < 8 * 1024 * 1024 && ${#f} <= 100)) || continue
  ((total + size <= limit)) || continue
  payload+=("$f")
  total=$((total + size))
  ((total >= limit - 65536)) && break
done <<<"$files"
echo "payload: ${#payload[@]} files, $total bytes"

ms() { echo $(($(date +%s%N) / 1000000)); }
ours=() theirs=()
for _ in $(seq "$runs"); do
  t0=$(ms)
  "$bench/installer/engine/archive/velk-bench-archive" "$work/files.1" "${payload[@]}" >"$work/ours.txt"
  t1=$(ms)
  pigz -9 -z -p1 -c "${payload[@]}" >"$work/pigz.zz"
  t2=$(ms)
  ours+=($((t1 - t0)))
  theirs+=($((t2 - t1)))
done
cat "$work/ours.txt"
echo "pigz -9 -z -p1: $(stat -c %s "$work/pigz.zz") bytes packed"
best() { printf '%s\n' "$@" | sort -n | head -1; }
o=$(best "${ours[@]}") p=$(best "${theirs[@]}")
echo "TQvrlCompress runs (ms): ${ours[*]}"
echo "pigz runs (ms):          ${theirs[*]}"
awk -v o="$o" -v p="$p" 'BEGIN { printf "best of each: %d ms / %d ms = ratio %.3f (goal <= 1.1)\n", o, p, o / p }'
