#!/usr/bin/env bash
# Packing speed of the setup archive against pigz: packs a 64 MB payload of
# mixed binaries (programs and libraries of this machine, the same files on
# every run of one machine) with TQvrlCompress at level 9 in a native build
# without sanitizers, then runs `pigz -9 -z -p N` (zlib format) on the same
# files with N the threads our packing deflates on, the two interleaved run
# by run. Prints each side's wall and processor time (medians with their
# spread) and the ratios of the medians. Not a test.
#   tools/bench/archive_pack.sh [RUNS]
set -euo pipefail
source "$(dirname "$0")/native.sh"
source "$(dirname "$0")/stats.sh"
runs=${1:-5}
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

packer=$bench/installer/engine/archive/velk-bench-archive
threads=$("$packer" --threads)
# On one processor our packing deflates on the caller's thread alone.
pigz_threads=$((threads > 0 ? threads : 1))
echo "load before: $(load_average)"
ours=() theirs=() ours_cpu=() theirs_cpu=()
for _ in $(seq "$runs"); do
  timed "$packer" "$work/files.1" "${payload[@]}" >"$work/ours.txt"
  ours+=("$wall") ours_cpu+=("$cpu")
  timed pigz -9 -z -p "$pigz_threads" -c "${payload[@]}" >"$work/pigz.zz"
  theirs+=("$wall") theirs_cpu+=("$cpu")
done
echo "load after: $(load_average)"
cat "$work/ours.txt"
echo "pigz -9 -z -p $pigz_threads: $(stat -c %s "$work/pigz.zz") bytes packed"
echo "TQvrlCompress ($threads deflate threads), $runs runs interleaved with pigz's:"
echo "  wall ms:      $(summary "${ours[@]}")   runs ${ours[*]}"
echo "  processor ms: $(summary "${ours_cpu[@]}")   runs ${ours_cpu[*]}"
echo "pigz -p $pigz_threads:"
echo "  wall ms:      $(summary "${theirs[@]}")   runs ${theirs[*]}"
echo "  processor ms: $(summary "${theirs_cpu[@]}")   runs ${theirs_cpu[*]}"
echo "ratio ours / pigz, wall: $(ratio_of "${ours[*]}" "${theirs[*]}") (goal <= 1.1)"
echo "ratio ours / pigz, processor time: $(ratio_of "${ours_cpu[*]}" "${theirs_cpu[*]}")"
