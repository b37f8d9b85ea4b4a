#!/usr/bin/env bash
# run_form_screen.sh WINE_RUN PROBE: the form controls' screen check
# (run_form_screen.py) under Xvfb in the display prefix; waits for that
# prefix's programs to end before the display goes away.
set -euo pipefail
wine_run=$1 probe=$2
source "$(dirname "$wine_run")/env.sh"
export VELK_WINEPREFIX=$velk_prefix_display
exec xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  rc=0
  python3 "$3" "$2" "$1" || rc=$?
  source "$(dirname "$1")/env.sh" && velk_wine "$VELK_WINEPREFIX" && timeout 60 wineserver -w || true
  exit "$rc"
' _ "$wine_run" "$probe" "$(dirname "$0")/run_form_screen.py"
