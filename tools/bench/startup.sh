#!/usr/bin/env bash
# Measures velkapp's start-up: the time from process start to the end of the
# one-time initialisation (the trace line "inicio InicializaSistema fim"),
# on the shipped tables and on the large synthetic set (50,000 transistors,
# 20,000 ICs; the other tables taken from the shipped set). Not a test.
#   tools/bench/startup.sh [RUNS]     (needs tools/build.sh host and win)
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
runs=${1:-3}
host=$here/build/host
win=$here/build/win
app=$win/app/velkapp.exe
probe=$win/tools/probe/velkprobe.exe
wine=$here/tools/wine-run.sh
for f in "$app" "$probe" "$host/tools/tablegen/velk-tablegen" "$host/dados/Transistores.db"; do
  [[ -e $f ]] || { echo "missing $f: build host and win first" >&2; exit 1; }
done

work=$(mktemp -d /tmp/velk-bench.XXXXXX)
started_server=0
cleanup() {
  rm -rf "$work"
  ((started_server)) && "$wine" --server-stop >/dev/null 2>&1 || true
}
trap cleanup EXIT
# One wineserver for every run, so no run pays for its start.
if ! pgrep -x wineserver >/dev/null; then
  "$wine" --server-start
  started_server=1
fi

# measure FOLDER: prints "<ms in the trace> <ms wall clock from launch>"
measure() {
  local folder=$1 trace=$1/trace.txt
  rm -f "$trace"
  rm -rf "$folder/dados/temp"
  local t0; t0=$(date +%s%N)
  (cd "$folder" && VELK_PROBE=1 VELK_TRACE="$trace" "$wine" "$app" >/dev/null 2>&1 &)
  local line="" waited=0
  while [[ -z $line ]]; do
    line=$(grep -a " inicio InicializaSistema fim" "$trace" 2>/dev/null || true)
    sleep 0.02
    waited=$((waited + 1))
    ((waited < 6000)) || { echo "velkapp did not finish its start-up" >&2; exit 1; }
  done
  local t1; t1=$(date +%s%N)
  "$wine" "$probe" velkapp.exe close >/dev/null 2>&1 || true
  # Wait until the program has gone (its probe no longer answers).
  for _ in $(seq 200); do
    "$wine" "$probe" velkapp.exe ping >/dev/null 2>&1 || break
    sleep 0.05
  done
  echo "${line%% *} $(((t1 - t0) / 1000000))"
}

report() {
  local name=$1 folder=$2 results=() r
  for _ in $(seq "$runs"); do results+=("$(measure "$folder")"); done
  local traced walls
  traced=$(printf '%s\n' "${results[@]}" | cut -d' ' -f1 | sort -n | tr '\n' ' ')
  walls=$(printf '%s\n' "${results[@]}" | cut -d' ' -f2 | sort -n | tr '\n' ' ')
  printf '%-30s process start -> end of start-up: %s ms (sorted runs); from launch under Wine: %s ms\n' \
    "$name" "$traced" "$walls"
}

mkdir -p "$work/shipped" "$work/large/dados"
cp -r "$host/dados" "$work/shipped/"
"$host/tools/tablegen/velk-tablegen" --synthetic --transistors 50000 --ics 20000 --out "$work/large/dados"
# The synthetic set has the transistors and ICs; the rest comes from the shipped set.
for t in Graficos DiodosR DiodosZ Reparos Estoque OS ds; do cp "$host/dados/$t.db" "$work/large/dados/"; done

report "shipped tables" "$work/shipped"
report "50,000 transistors, 20,000 ICs" "$work/large"
