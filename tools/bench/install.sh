#!/usr/bin/env bash
# The install path's speed under Wine against pigz: one 64 MB entry (mixed
# programs and libraries of this machine, the same bytes on every run of one
# machine) is packed into a setup archive, then installed through an install
# file with its events and the message pump on, timed inside the program;
# `pigz -dz` inflates the entry's own zlib stream. Prints both times and the
# throughput ratio (pigz's time over ours). Not a test.
#   tools/bench/install.sh [RUNS]     (needs tools/build.sh win)
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
bench=$here/build/win/tests/installer/velk-bench-install.exe
[[ -e $bench ]] || { echo "missing $bench: build win first" >&2; exit 1; }
runs=${1:-3}
work=$(mktemp -d /tmp/velk-bench-install.XXXXXX)
trap 'rm -rf "$work"' EXIT

source "$here/tools/bench/payload.sh"
machine_payload "$work/payload.bin" $((64 * 1024 * 1024))
echo "payload: $(stat -c %s "$work/payload.bin") bytes"
win() { echo "Z:${1//\//\\}"; }
"$here/tools/wine-run.sh" "$bench" pack "$(win "$work/payload.bin")" "$(win "$work/setup.1")" \
  "$(win "$work/entry.zz")"
mkdir -p "$work/dest"

ms() { echo $(($(date +%s%N) / 1000000)); }
ours=() theirs=()
for _ in $(seq "$runs"); do
  rm -f "$work/dest/payload.bin"
  out=$("$here/tools/wine-run.sh" "$bench" install "$(win "$work/setup.1")" "$(win "$work/payload.bin")" \
    "$(win "$work/dest")")
  echo "$out" | grep -v '^ms='
  ours+=("$(echo "$out" | sed -n 's/^ms=//p' | tr -d '\r')")
  t0=$(ms)
  pigz -dz -c "$work/entry.zz" >"$work/pigz.out"
  t1=$(ms)
  theirs+=($((t1 - t0)))
done
cmp -s "$work/dest/payload.bin" "$work/payload.bin" || { echo "the installed file differs" >&2; exit 1; }
cmp -s "$work/pigz.out" "$work/payload.bin" || { echo "pigz's output differs" >&2; exit 1; }
best() { printf '%s\n' "$@" | sort -n | head -1; }
o=$(best "${ours[@]}") p=$(best "${theirs[@]}")
echo "install runs (ms): ${ours[*]}"
echo "pigz -dz runs (ms): ${theirs[*]}"
awk -v o="$o" -v p="$p" 'BEGIN { printf "best of each: pigz %d ms / install %d ms = throughput ratio %.3f (goal >= 0.8)\n", p, o, p / o }'
