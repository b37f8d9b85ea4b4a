#!/usr/bin/env bash
# The setup build against pigz: `wine setupwiz.exe -b` (Wine's start
# included) packing a 20 MB payload (the shipped tables, velk.ini and a
# velkapp.exe made of this machine's programs, the same bytes on every run of
# one machine) into setup.1, files.1 and the self-extracting setup.exe, then
# `pigz -9 -z -p1` (zlib format, one thread) over the same files, and over
# everything the build packs (the payload, the installer itself and the
# pre-setup library). Prints the times and the ratios. Not a test. Needs
# both configurations built.
#   tools/bench/setup_build.sh [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
source "$here/tools/env.sh"
source "$here/tests/installer/e2e/kit_layout.sh"
runs=${1:-3}
win=$here/build/win
for f in "$win/installer/setupwiz.exe" "$win/loader/QuorvelLoadProgram.exe" "$here/build/host/dados/Transistores.db"; do
  [[ -e $f ]] || { echo "missing $f: build host and win first" >&2; exit 1; }
done
command -v pigz >/dev/null || { echo "pigz is missing: run tools/setup.sh" >&2; exit 1; }
# A prefix of its own (made once), so its wineserver serves only this build.
prefix=$win/bench-setup/prefix
mkdir -p "$win/bench-setup"
"$here/tools/wine-prefix.sh" "$prefix" headless
velk_wine "$prefix"
wineserver -p >/dev/null 2>&1 </dev/null || true
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
C=$prefix/drive_c
kit_layout "$C" "$win/loader/QuorvelLoadProgram.exe" "$win/installer/setupwiz.exe"
src=$C/velk/programa
cp "$here/build/host/dados/"*.db "$src/dados/"
cp "$here/app/ship/velk.ini" "$src/"
# velkapp.exe fills the payload to 20 MB with programs of this machine.
limit=$((20 * 1024 * 1024))
have=$(cat "$src"/dados/*.db "$src/velk.ini" | wc -c)
python3 - "$src/velkapp.exe" $((limit - have)) <<'PY'
import os, sys
out, need = sys.argv[1], int(sys.argv[2])
with open(out, "wb") as o:
    for name in sorted(os.listdir("/usr/bin")):
        path = os.path.join("/usr/bin", name)
        if need <= 0 or not os.path.isfile(path) or os.path.islink(path):
            continue
        data = open(path, "rb").read(need)
        o.write(data)
        need -= len(data)
PY
files=("$src/velkapp.exe" "$src/velk.ini" "$src"/dados/*.db)
echo "payload: ${#files[@]} files, $(cat "${files[@]}" | wc -c) bytes"

ms() { echo $(($(date +%s%N) / 1000000)); }
packed=("${files[@]}" "$C/setup/setupwiz.exe" "$C/kit/IDAPINST.DLL")
ours=() theirs=() all=()
for _ in $(seq "$runs"); do
  t0=$(ms)
  wine 'C:\setup\setupwiz.exe' -b >/dev/null 2>&1 || { echo "setupwiz -b failed (status $?)" >&2; exit 1; }
  t1=$(ms)
  pigz -9 -z -p1 -c "${files[@]}" >"$win/bench-setup/pigz.zz"
  t2=$(ms)
  pigz -9 -z -p1 -c "${packed[@]}" >"$win/bench-setup/pigz-all.zz"
  t3=$(ms)
  ours+=($((t1 - t0)))
  theirs+=($((t2 - t1)))
  all+=($((t3 - t2)))
done
echo "setup.exe: $(stat -c %s "$C/build/setup.exe") bytes; pigz -9 -z -p1: $(stat -c %s "$win/bench-setup/pigz.zz") bytes"
best() { printf '%s\n' "$@" | sort -n | head -1; }
o=$(best "${ours[@]}") p=$(best "${theirs[@]}") a=$(best "${all[@]}")
echo "setupwiz -b runs (ms):            ${ours[*]}"
echo "pigz, the payload (ms):           ${theirs[*]}"
echo "pigz, all the build packs (ms):   ${all[*]}"
awk -v o="$o" -v p="$p" -v a="$a" 'BEGIN {
  printf "best of each: %d ms / %d ms = ratio %.3f (the payload); / %d ms = ratio %.3f (all it packs)\n", o, p, o / p, a, o / a }'
