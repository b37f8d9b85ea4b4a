#!/usr/bin/env bash
# shipped_check.sh [--must-find] OBJDUMP FILE... - what a shop installs
# carries no debugging sections and nothing of the test probe (its server's
# window class, the variable that wakes it, its command words). Lists every
# finding and fails when there is one. With --must-find the other way round,
# for the test builds, where the check must see both: fails unless every
# FILE has debug sections and every probe word.
set -uo pipefail
must_find=0
if [[ ${1:-} == --must-find ]]; then must_find=1; shift; fi
objdump=${1:?usage: shipped_check.sh [--must-find] OBJDUMP FILE...}
shift
(($# > 0)) || { echo "usage: shipped_check.sh [--must-find] OBJDUMP FILE..." >&2; exit 2; }
probe_words=(VelkProbeServer VELK_PROBE boxpress savetext dialogpress)
findings=0 misses=0
for f in "$@"; do
  if [[ ! -f $f ]]; then echo "$f: missing"; findings=$((findings + 1)); misses=$((misses + 1)); continue; fi
  if ! listing=$("$objdump" -h "$f"); then
    echo "$f: objdump could not read it"; findings=$((findings + 1)); misses=$((misses + 1)); continue
  fi
  debug=$(awk '$1 ~ /^[0-9]+$/ && $2 ~ /^\.debug_/ {printf "%s ", $2}' <<<"$listing")
  if [[ -n $debug ]]; then echo "$f: debug sections $debug"; findings=$((findings + 1))
  else misses=$((misses + 1)); ((must_find)) && echo "$f: no debug sections"; fi
  for word in "${probe_words[@]}"; do
    if grep -aqF "$word" "$f"; then echo "$f: holds the probe's \"$word\""; findings=$((findings + 1))
    else misses=$((misses + 1)); ((must_find)) && echo "$f: no \"$word\""; fi
  done
done
if ((must_find)); then ((misses == 0)); else ((findings == 0)); fi
