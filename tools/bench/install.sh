#!/usr/bin/env bash
# The install path's speed under Wine against pigz: one 64 MB entry (mixed
# programs and libraries of this machine, the same bytes on every run of one
# machine) is packed into a setup archive, then installed through an install
# file with its events and the message pump on, timed inside the program;
# `pigz -dz` inflates the entry's own zlib stream to a file, the two
# interleaved run by run. Prints both sides' times (medians with their
# spread) and the ratio of the median times, ours over pigz's. Not a test.
#   tools/bench/install.sh [RUNS]     (needs tools/build.sh win)
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
bench=$here/build/win/tests/installer/velk-bench-install.exe
[[ -e $bench ]] || { echo "missing $bench: build win first" >&2; exit 1; }
runs=${1:-7}
work=$(mktemp -d /tmp/velk-bench-install.XXXXXX)
trap 'rm -rf "$work"' EXIT
source "$here/tools/bench/stats.sh"

source "$here/tools/bench/payload.sh"
machine_payload "$work/payload.bin" $((64 * 1024 * 1024))
echo "payload: $(stat -c %s "$work/payload.bin") bytes"
win() { echo "Z:${1//\//\\}"; }
"$here/tools/wine-run.sh" "$bench" pack "$(win "$work/payload.bin")" "$(win "$work/setup.1")" \
  "$(win "$work/entry.zz")"
mkdir -p "$work/dest"

echo "load before: $(load_average)"
ours=() theirs=()
for _ in $(seq "$runs"); do
  rm -f "$work/dest/payload.bin"
  out=$("$here/tools/wine-run.sh" "$bench" install "$(win "$work/setup.1")" "$(win "$work/payload.bin")" \
    "$(win "$work/dest")")
  echo "$out" | grep -v '^ms='
  ours+=("$(echo "$out" | sed -n 's/^ms=//p' | tr -d '\r')")
  rm -f "$work/pigz.out"
  timed pigz -dz -c "$work/entry.zz" >"$work/pigz.out"
  theirs+=("$wall")
done
echo "load after: $(load_average)"
cmp -s "$work/dest/payload.bin" "$work/payload.bin" || { echo "the installed file differs" >&2; exit 1; }
cmp -s "$work/pigz.out" "$work/payload.bin" || { echo "pigz's output differs" >&2; exit 1; }
echo "install ms (inside the program): $(summary "${ours[@]}")   runs ${ours[*]}"
echo "pigz -dz ms:                     $(summary "${theirs[@]}")   runs ${theirs[*]}"
echo "time ratio install / pigz -dz: $(ratio_of "${ours[*]}" "${theirs[*]}") (goal <= 1.25)"
