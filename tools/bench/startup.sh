#!/usr/bin/env bash
# Measures velkapp's start-up: the time from process start to the end of the
# one-time initialisation (the trace line "inicio InicializaSistema fim"),
# on the shipped tables and on the large synthetic set (50,000 transistors,
# 20,000 ICs; the other tables taken from the shipped set). Not a test.
#   tools/bench/startup.sh [RUNS]     (needs tools/build.sh host and win)
runs=${1:-3}
source "$(dirname "$0")/comum.sh"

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

mkdir -p "$work/shipped"
cp -r "$host/dados" "$work/shipped/"
large_set "$work/large/dados" 50000 20000

report "shipped tables" "$work/shipped"
report "50,000 transistors, 20,000 ICs" "$work/large"
