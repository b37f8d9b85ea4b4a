#!/usr/bin/env bash
# The setup build against pigz: `wine setupwiz.exe -b` (Wine's start
# included) packing a payload into setup.1, files.1 and the self-extracting
# setup.exe, then `pigz -9 -z -p N` (zlib format) over the same files, N
# being the threads our packing deflates on (velk-bench-archive --threads of
# the native build, which it builds). The runs are interleaved; prints the
# sizes, each side's wall and processor time (medians with their spread;
# setupwiz's is its Wine process's, the Wine server's not counted) and the ratios
# of the medians. Not a test. Needs both configurations built.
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
source "$here/tools/bench/native.sh"
source "$here/tools/bench/stats.sh"
kit=0
if [[ ${1:-} == --kit ]]; then
  kit=1
  shift
fi
runs=${1:-5}
win=$here/build/win
for f in "$win/installer/setupwiz.exe" "$win/loader/QuorvelLoadProgram.exe" "$here/build/host/dados/Transistores.db"; do
  [[ -e $f ]] || { echo "missing $f: build host and win first" >&2; exit 1; }
done
command -v pigz >/dev/null || { echo "pigz is missing: run tools/setup.sh" >&2; exit 1; }
bench_build velk-bench-archive
threads=$("$bench/installer/engine/archive/velk-bench-archive" --threads)
pigz_threads=$((threads > 0 ? threads : 1))
# A prefix of its own (made once), so its wineserver serves only this build.
prefix=$win/bench-setup/prefix
mkdir -p "$win/bench-setup"
"$here/tools/wine-prefix.sh" "$prefix" headless
velk_wine "$prefix"
wineserver -p >/dev/null 2>&1 </dev/null || true
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
C=$prefix/drive_c
src=$C/velk/programa
# build: one `setupwiz -b`, timed (wall and cpu: its Wine process's).
build() {
  local rc=0
  timed wine 'C:\setup\setupwiz.exe' -b >/dev/null 2>&1 || rc=$?
  ((rc == 0)) || { echo "setupwiz -b failed (status $rc)" >&2; exit "$rc"; }
}
# report LABEL "RUNS..." "CPU...": one side's medians with their spread.
report() {
  echo "$1"
  echo "  wall ms:      $(summary $2)   runs $2"
  echo "  processor ms: $(summary $3)   runs $3"
}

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
  echo "load before: $(load_average)"
  ours=() theirs=() ours_cpu=() theirs_cpu=()
  for run in $(seq "$runs"); do
    build
    ours+=("$wall") ours_cpu+=("$cpu")
    if ((run == 1)); then
      # The files the build packed, by their source paths (C:\... on this
      # prefix's drive C), and its compressed bytes.
      list=$(python3 "$here/tools/arcread.py" list "$C/build/setup.exe")
      mapfile -t packed < <(cut -f7 <<<"$list" | sed 's|^[A-Za-z]:||; s|\\|/|g' | sed "s|^|$C|")
      packed_bytes=$(awk -F'\t' '{ s += $4 } END { print s }' <<<"$list")
      for f in "${packed[@]}"; do [[ -f $f ]] || { echo "the build packed $f, which is not there" >&2; exit 1; }; done
      echo "packed: ${#packed[@]} files, $(cat "${packed[@]}" | wc -c) bytes ($(grep -c '^loader' <<<"$list") in the loader's archive)"
    fi
    timed pigz -9 -z -p "$pigz_threads" -c "${packed[@]}" >"$win/bench-setup/pigz-kit.zz"
    theirs+=("$wall") theirs_cpu+=("$cpu")
  done
  echo "load after: $(load_average)"
  echo "setup.exe: $(stat -c %s "$C/build/setup.exe") bytes (compressed streams $packed_bytes); pigz -9 -z -p $pigz_threads: $(stat -c %s "$win/bench-setup/pigz-kit.zz") bytes"
  report "setupwiz -b ($threads deflate threads; Wine's start included), $runs runs interleaved with pigz's:" "${ours[*]}" "${ours_cpu[*]}"
  report "pigz -9 -z -p $pigz_threads over the files it packed:" "${theirs[*]}" "${theirs_cpu[*]}"
  echo "ratio setupwiz -b / pigz, wall: $(ratio_of "${ours[*]}" "${theirs[*]}"); processor time: $(ratio_of "${ours_cpu[*]}" "${theirs_cpu[*]}")"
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
echo "load before: $(load_average)"
ours=() theirs=() all=() ours_cpu=() theirs_cpu=() all_cpu=()
for _ in $(seq "$runs"); do
  build
  ours+=("$wall") ours_cpu+=("$cpu")
  timed pigz -9 -z -p "$pigz_threads" -c "${files[@]}" >"$win/bench-setup/pigz.zz"
  theirs+=("$wall") theirs_cpu+=("$cpu")
  timed pigz -9 -z -p "$pigz_threads" -c "${packed[@]}" >"$win/bench-setup/pigz-all.zz"
  all+=("$wall") all_cpu+=("$cpu")
done
echo "load after: $(load_average)"
echo "setup.exe: $(stat -c %s "$C/build/setup.exe") bytes; pigz -9 -z -p $pigz_threads: $(stat -c %s "$win/bench-setup/pigz.zz") bytes"
report "setupwiz -b ($threads deflate threads; Wine's start included), $runs runs interleaved with pigz's:" "${ours[*]}" "${ours_cpu[*]}"
report "pigz -9 -z -p $pigz_threads, the payload:" "${theirs[*]}" "${theirs_cpu[*]}"
report "pigz -9 -z -p $pigz_threads, all the build packs:" "${all[*]}" "${all_cpu[*]}"
echo "ratio setupwiz -b / pigz, wall: $(ratio_of "${ours[*]}" "${theirs[*]}") (the payload); $(ratio_of "${ours[*]}" "${all[*]}") (all it packs)"
echo "ratio setupwiz -b / pigz, processor time: $(ratio_of "${ours_cpu[*]}" "${theirs_cpu[*]}") (the payload); $(ratio_of "${ours_cpu[*]}" "${all_cpu[*]}") (all it packs)"
