#!/usr/bin/env bash
# run_progman_desktop.sh WINE_RUN PROGRAM: runs the Program Manager check on
# a Wine desktop under Xvfb, in the display prefix. Program Manager's
# service lives in the desktop's shell, and DDE reaches only the windows of
# one desktop, so the program is started by that desktop; the desktop ends
# with it. The program's status does not come back through the desktop, so
# its result is read from the report it writes. The prefix's programs are
# waited for (never killed: other checks may share the prefix).
set -euo pipefail
wine_run=$1 program=$2
source "$(dirname "$wine_run")/env.sh"
velk_wine "$velk_prefix_display"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
report=$work/report.xml
exe_win=$(winepath -w "$program" 2>/dev/null)
report_win=$(winepath -w "$report" 2>/dev/null)
rc=0
timeout 90 xvfb-run -a -s "-screen 0 1024x768x24" \
  wine explorer "/desktop=velkpm$$,800x600" "$exe_win" "--gtest_output=xml:$report_win" || rc=$?
timeout 60 wineserver -w || true
if ((rc != 0)); then
  echo "the Wine desktop ended with status $rc" >&2
  exit 1
fi
if [[ ! -s $report ]]; then
  echo "the check wrote no report (it did not run on the desktop)" >&2
  exit 1
fi
cat "$report"
# One test, run to its end, with no failure.
grep -q '<testsuites tests="1" failures="0" disabled="0" errors="0"' "$report" &&
  ! grep -q '<failure\|<skipped' "$report"
