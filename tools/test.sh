#!/usr/bin/env bash
# Sets everything up if needed, builds both configurations and runs every test.
# Prints one summary line at the end. A failed setup or build ends it at once
# with that step's status: the tests of an older build prove nothing. So does
# a Wine prefix that cannot start its server: one message, not every Windows
# test failing on its own.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/tools/env.sh" || exit
step() {
  "$@" || { local rc=$?; echo "$* failed (status $rc): no test was run" >&2; exit "$rc"; }
}
step "$here/tools/setup.sh"
step "$here/tools/build.sh" host
step "$here/tools/build.sh" win
# One wineserver for the whole run: a cold start per test costs seconds.
step "$here/tools/wine-run.sh" --server-start

total_pass=0 total_fail=0
# A skipped test fails the run unless tests/allowed_skips.txt gives its
# reason: a check that never runs must not pass for one that holds. Each
# GoogleTest program writes a JSON report of its cases into the folder
# GTEST_OUTPUT names (Windows programs through Wine's drive Z:).
run_ctest() {  # run_ctest CONFIG JOBS
  local out rc reports=$here/build/$1/gtest-reports folder
  rm -rf "$reports" && mkdir -p "$reports" || { total_fail=$((total_fail + 1)); return; }
  folder=$reports/
  [[ $1 != win ]] || folder="Z:${reports//\//\\}\\"
  out=$(mktemp)
  GTEST_OUTPUT="json:$folder" ctest --test-dir "$here/build/$1" -j "$2" --output-on-failure --timeout 600 2>&1 |
    tee "$out"
  rc=${PIPESTATUS[0]}
  local line pass fail
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$out" | tail -1)
  if [[ -n $line ]]; then
    fail=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$line")
    local all; all=$(sed -E 's/.* tests failed out of ([0-9]+).*/\1/' <<<"$line")
    pass=$((all - fail))
  else
    pass=0; fail=1
  fi
  ((rc != 0 && fail == 0)) && fail=1
  local unlisted=0
  python3 "$here/tools/skips.py" "$reports" "$out" "$here/tests/allowed_skips.txt" || unlisted=$?
  total_pass=$((total_pass + pass)); total_fail=$((total_fail + fail + unlisted))
  rm -f "$out"
}
run_ctest host "$(nproc)"
# Half the cores: the Windows programs share one wineserver, and a machine
# crowded with Wine programs makes the end-to-end checks' waits run out.
run_ctest win "$(( $(nproc) > 1 ? $(nproc) / 2 : 1 ))"
"$here/tools/wine-run.sh" --server-stop >/dev/null 2>&1
echo
echo "Summary: $total_pass passed, $total_fail failed"
((total_fail == 0))
