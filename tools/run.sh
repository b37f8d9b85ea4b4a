#!/usr/bin/env bash
# Sets everything up, builds, lays out a program folder (out/velkapp) with the
# shipped tables and starts velkapp under Wine. Without a display (or with
# --screenshot) it runs under Xvfb and writes a screenshot of the main window
# to out/velkapp-main.png; it fails, without a picture, when the workbench does
# not finish its start-up (the trace line "inicio InicializaSistema fim",
# written after the main window is shown) within the deadline.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/tools/env.sh"
"$here/tools/setup.sh"
"$here/tools/build.sh" host
"$here/tools/build.sh" win
"$here/tools/package-app.sh" "$here/out/velkapp"

velk_wine "$velk_prefix_display"
cd "$here/out/velkapp"

if [[ -n ${DISPLAY:-} && ${1:-} != --screenshot ]]; then
  exec wine velkapp.exe
fi

shot="$here/out/velkapp-main.png"
trace="$here/out/velkapp-trace.txt"
rm -f "$shot" "$trace"
export VELK_TRACE=$trace
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -euo pipefail
  source "$1"
  shot=$2 trace=$3
  trap "wineserver -k >/dev/null 2>&1 || true" EXIT
  # A virtual desktop gives the window its frame and title bar.
  wine explorer /desktop=velk,1024x768 velkapp.exe >/dev/null 2>&1 &
  screen_wait_started "$trace" $!
  screen_capture "$shot"
' _ "$here/tools/screen.sh" "$shot" "$trace"
echo "screenshot of the main window: $shot"
