#!/usr/bin/env bash
# The setup build against pigz: `wine setupwiz.exe -b` (Wine's start
# included) packing a payload into setup.1, files.1 and the self-extracting
# setup.exe, then `pigz -9 -z -p1` (zlib format, one thread) over the same
# files. Prints the times, the sizes and the ratios. Not a test. Needs both
# configurations built.
#   tools/bench/setup_build.sh [--kit] [RUNS]
# Without --kit the payload is 20 MB: the shipped tables, velk.ini and a
# velkapp.exe made of this machine's programs (the same bytes on every run
# of one machine); pigz runs over the payload, and over everything the build
# packs (the payload, the installer itself and the pre-setup library).
# With --kit it is the real kit: the program folder laid out by
# tools/package-app.sh and the installer's own files (setupwiz, the
# pre-setup library, uninstall.exe); pigz runs over exactly the files the
# build packed, read from setup.exe's own list.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
source "$here/tools/env.sh"
source "$here/tests/installer/e2e/kit_layout.sh"
kit=0
if [[ ${1:-} == --kit ]]; then
  kit=1
  shift
fi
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
src=$C/velk/programa
ms() { echo $(($(date +%s%N) / 1000000)); }
best() { printf '%s\n' "$@" | sort -n | head -1; }

if ((kit)); then
  uninstall=$win/installer/standins/uninstall.exe
  [[ -f $uninstall ]] || { echo "missing $uninstall: build win first" >&2; exit 1; }
  # The installer's programs as they ship: without debugging information
  # (a kit built with it packs some 30 MB of symbols).
  strip=$(sed -n 's/^CMAKE_STRIP:FILEPATH=//p' "$win/CMakeCache.txt")
  [[ -x $strip ]] || { echo "no strip in build/win/CMakeCache.txt" >&2; exit 1; }
  mkdir -p "$win/bench-setup/shipped"
  for f in "$win/installer/setupwiz.exe" "$win/loader/QuorvelLoadProgram.exe" "$uninstall"; do
    "$strip" -o "$win/bench-setup/shipped/$(basename "$f")" "$f"
  done
  kit_layout "$C" "$win/bench-setup/shipped/QuorvelLoadProgram.exe" "$win/bench-setup/shipped/setupwiz.exe" \
    "$win/bench-setup/shipped/uninstall.exe"
  # The program folder as it ships; kit_layout's stand-ins stay only where
  # the build has no help page or picture of its own.
  "$here/tools/package-app.sh" "$src" >/dev/null
  echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
  ours=() theirs=()
  for run in $(seq "$runs"); do
    t0=$(ms)
    wine 'C:\setup\setupwiz.exe' -b >/dev/null 2>&1 || { echo "setupwiz -b failed (status $?)" >&2; exit 1; }
    t1=$(ms)
    ours+=($((t1 - t0)))
    if ((run == 1)); then
      # The files the build packed, by their source paths (C:\... on this
      # prefix's drive C), and its compressed bytes.
      list=$(python3 "$here/tools/arcread.py" list "$C/build/setup.exe")
      mapfile -t packed < <(cut -f7 <<<"$list" | sed 's|^[A-Za-z]:||; s|\\|/|g' | sed "s|^|$C|")
      packed_bytes=$(awk -F'\t' '{ s += $4 } END { print s }' <<<"$list")
      for f in "${packed[@]}"; do [[ -f $f ]] || { echo "the build packed $f, which is not there" >&2; exit 1; }; done
      echo "packed: ${#packed[@]} files, $(cat "${packed[@]}" | wc -c) bytes ($(grep -c '^loader' <<<"$list") in the loader's archive)"
    fi
    t2=$(ms)
    pigz -9 -z -p1 -c "${packed[@]}" >"$win/bench-setup/pigz-kit.zz"
    t3=$(ms)
    theirs+=($((t3 - t2)))
  done
  echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
  echo "setup.exe: $(stat -c %s "$C/build/setup.exe") bytes (compressed streams $packed_bytes); pigz -9 -z -p1: $(stat -c %s "$win/bench-setup/pigz-kit.zz") bytes"
  echo "setupwiz -b runs (ms):  ${ours[*]}"
  echo "pigz runs (ms):         ${theirs[*]}"
  o=$(best "${ours[@]}") p=$(best "${theirs[@]}")
  LC_ALL=C awk -v o="$o" -v p="$p" 'BEGIN { printf "best of each: %d ms / %d ms = ratio %.3f\n", o, p, o / p }'
  exit 0
fi

kit_layout "$C" "$win/loader/QuorvelLoadProgram.exe" "$win/installer/setupwiz.exe"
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
o=$(best "${ours[@]}") p=$(best "${theirs[@]}") a=$(best "${all[@]}")
echo "setupwiz -b runs (ms):            ${ours[*]}"
echo "pigz, the payload (ms):           ${theirs[*]}"
echo "pigz, all the build packs (ms):   ${all[*]}"
awk -v o="$o" -v p="$p" -v a="$a" 'BEGIN {
  printf "best of each: %d ms / %d ms = ratio %.3f (the payload); / %d ms = ratio %.3f (all it packs)\n", o, p, o / p, a, o / a }'
