#!/usr/bin/env bash
# The setup loader itself under Wine: from the launch of setup.exe (the
# loader as it ships, stripped) to the installer started, against a minimal
# one-window program from its launch to the end of its first paint
# (velk-bench-minimal, as startup_floor.sh runs it). The loader unpacks a
# loader archive ("setup.1" beside it) of the size the product's has: the
# stand-in installer `recorder` as entry 0, then the installer as it ships
# and the pre-setup library, packed at level 9 as the setup build packs
# them (velk-bench-archive of the native build, which this builds). The
# installer counts as started when the recorder has written its record,
# the first thing it does; the recorder's own start (its launch to the same
# record, started directly) is measured apart and named. The three are
# interleaved run by run in one private Wine prefix with one Wine server
# (comum.sh), so a busy machine weighs on each alike. Prints medians with
# their spread, the Wine server's processor time over each span, and the
# ratios. Not a test.
#   tools/bench/loader_start.sh [RUNS]     (needs tools/build.sh host and win)
runs=${1:-9}
source "$(dirname "$0")/comum.sh"
source "$(dirname "$0")/stats.sh"
source "$(dirname "$0")/native.sh"
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "RUNS must be a positive number" >&2; exit 2; }
loader=$win/loader/QuorvelLoadProgram.exe
recorder=$win/loader/recorder.exe
minimal=$win/tools/bench/velk-bench-minimal.exe
setupwiz=$win/installer/setupwiz.exe
library=$win/installer/standins/IDAPINST.dll
for f in "$loader" "$recorder" "$minimal" "$setupwiz" "$library"; do
  [[ -e $f ]] || { echo "missing $f: build win first" >&2; exit 1; }
done
bench_build velk-bench-archive

kit=$work/kit
mkdir -p "$kit" "$work/files"
strip=i686-w64-mingw32-strip
"$strip" -o "$kit/setup.exe" "$loader"
"$strip" -o "$work/files/recorder.exe" "$recorder"
"$strip" -o "$work/files/setupwiz.exe" "$setupwiz"
cp "$library" "$work/files/IDAPINST.DLL"
"$strip" -o "$work/velk-bench-minimal.exe" "$minimal"
minimal=$work/velk-bench-minimal.exe
"$bench/installer/engine/archive/velk-bench-archive" "$kit/setup.1" \
  "$work/files/recorder.exe" "$work/files/setupwiz.exe" "$work/files/IDAPINST.DLL" >/dev/null
echo "setup.exe $(stat -c %s "$kit/setup.exe") bytes; setup.1 $(stat -c %s "$kit/setup.1") bytes" \
  "($(cat "$work/files/"* | wc -c) bytes unpacked, 3 entries)"
server=$(pid_of wineserver "WINEPREFIX=$prefix") || { echo "the Wine server of $prefix not found" >&2; exit 1; }
winpath() { echo "Z:${1//\//\\}"; }

wait_for() {  # wait_for TEST FILE: until [[ TEST FILE ]] holds (-e made, -s written), 5 minutes at most
  local waited=0
  until [[ $1 == -e && -e $2 ]] || [[ $1 == -s && -s $2 ]]; do
    sleep 0.005
    waited=$((waited + 1))
    ((waited < 30000)) || { echo "no $2" >&2; exit 1; }
  done
}
wait_gone() {  # wait_gone PROGRAM VAR=VALUE: until no process of PROGRAM has VAR=VALUE
  for _ in $(seq 600); do
    pid_of "$1" "$2" >/dev/null || return 0
    sleep 0.05
  done
  echo "$1 did not end" >&2
  exit 1
}

# Each run sets wall (ms from the launch to the mark) and server_cpu (the
# Wine server's processor time over the same span).
span() {  # span TEST MARK COMMAND...: launches COMMAND in the background, waits for MARK (see wait_for)
  local test=$1 mark=$2 t0 t1 s0
  shift 2
  rm -f "$mark"
  s0=$(cpu_ms "$server")
  t0=$(date +%s%N)
  ("$@" >/dev/null 2>&1 &)
  wait_for "$test" "$mark"
  t1=$(date +%s%N)
  server_cpu=$(($(cpu_ms "$server") - s0))
  wall=$(((t1 - t0) / 1000000))
}

run_loader() {
  local mark=$work/record.loader.$1
  export VELK_RECORDER_OUT VELK_RECORDER_WAIT_MS=0
  VELK_RECORDER_OUT=$(winpath "$mark")
  # The recorder writes its whole record at once.
  span -s "$mark" "$wine" "$kit/setup.exe"
  wait_gone recorder.exe "VELK_RECORDER_OUT=$VELK_RECORDER_OUT"
  wait_gone setup.exe "VELK_RECORDER_OUT=$VELK_RECORDER_OUT"
  grep -q '^arg -c$' "$mark" || { echo "the recorder was not started by the loader: $(cat "$mark")" >&2; exit 1; }
}

run_recorder() {
  local mark=$work/record.alone.$1
  export VELK_RECORDER_OUT VELK_RECORDER_WAIT_MS=0
  VELK_RECORDER_OUT=$(winpath "$mark")
  span -s "$mark" "$wine" "$work/files/recorder.exe"
  wait_gone recorder.exe "VELK_RECORDER_OUT=$VELK_RECORDER_OUT"
}

run_minimal() {
  local mark=$work/painted.$1
  export VELK_BENCH_PAINTED
  VELK_BENCH_PAINTED=$(winpath "$mark")
  # It ends by itself, 0.2 s after it has started.
  span -e "$mark" "$wine" "$minimal" 200
  wait_gone velk-bench-minimal.exe "VELK_BENCH_PAINTED=$VELK_BENCH_PAINTED"
  unset VELK_BENCH_PAINTED
}

echo "load before: $(load_average)"
declare -A walls servers
for i in $(seq "$runs"); do
  for who in minimal loader recorder; do
    "run_$who" "$i"
    walls[$who]+="$wall " servers[$who]+="$server_cpu "
  done
done
echo "load after: $(load_average)"
# shellcheck disable=SC2086 # the lists are split on purpose
{
  echo "medians of $runs interleaved runs, ms (spread):"
  echo "  loader: launch -> installer started:          $(summary ${walls[loader]}); Wine server $(median ${servers[loader]})"
  echo "  the recorder alone: launch -> its record:     $(summary ${walls[recorder]}); Wine server $(median ${servers[recorder]})"
  echo "  minimal window: launch -> end of first paint: $(summary ${walls[minimal]}); Wine server $(median ${servers[minimal]})"
  echo "  loader less the installer's own start (medians): $(LC_ALL=C awk -v a="$(median ${walls[loader]})" -v b="$(median ${walls[recorder]})" 'BEGIN {print a - b}')"
  echo "ratio loader / minimal window: $(ratio_of "${walls[loader]}" "${walls[minimal]}")"
}
