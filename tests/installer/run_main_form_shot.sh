#!/usr/bin/env bash
# run_main_form_shot.sh WINE_RUN PROGRAM [ARGS...]: runs a screen check (the
# main form's, the wizard pages') under Xvfb in the display prefix, and waits
# for that prefix's programs to end before the display goes away.
set -euo pipefail
wine_run=$1
shift
source "$(dirname "$wine_run")/env.sh"
export VELK_WINEPREFIX=$velk_prefix_display
exec xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  rc=0
  wine_run=$1
  shift
  "$wine_run" "$@" || rc=$?
  source "$(dirname "$wine_run")/env.sh" && velk_wine "$VELK_WINEPREFIX" && timeout 60 wineserver -w || true
  exit "$rc"
' _ "$wine_run" "$@"
