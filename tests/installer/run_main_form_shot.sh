#!/usr/bin/env bash
# run_main_form_shot.sh WINE_RUN PROGRAM: runs the main form's screen check
# under Xvfb in the display prefix, and waits for that prefix's programs to
# end before the display goes away.
set -euo pipefail
wine_run=$1 program=$2
source "$(dirname "$wine_run")/env.sh"
export VELK_WINEPREFIX=$velk_prefix_display
exec xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  rc=0
  "$1" "$2" || rc=$?
  source "$(dirname "$1")/env.sh" && velk_wine "$VELK_WINEPREFIX" && timeout 60 wineserver -w || true
  exit "$rc"
' _ "$wine_run" "$program"
