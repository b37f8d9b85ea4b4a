#!/usr/bin/env bash
# Sets everything up, builds, lays out a program folder (out/velkapp) with the
# shipped tables and starts velkapp under Wine. Without a display it runs under
# Xvfb and writes a screenshot of the main window to out/velkapp-main.png.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/tools/setup.sh"
"$here/tools/build.sh" host
"$here/tools/build.sh" win
"$here/tools/package-app.sh" "$here/out/velkapp"

cache=${VELK_CACHE:-${HOME:-/root}/.cache/velk}
export WINEPREFIX=$cache/wine-x WINEARCH=win32 WINEDEBUG=-all
export LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml=;winedbg.exe=d"
cd "$here/out/velkapp"

if [[ -n ${DISPLAY:-} && ${1:-} != --screenshot ]]; then
  exec wine velkapp.exe
fi

shot="$here/out/velkapp-main.png"
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  set -e
  # A virtual desktop gives the window its frame and title bar.
  wine explorer /desktop=velk,1024x768 velkapp.exe &
  for i in $(seq 1 60); do
    xdotool search --name "Velk - Eletr" >/dev/null 2>&1 && break
    sleep 0.5
  done
  sleep 3
  import -window root "$1"
  wineserver -k
' _ "$shot"
echo "screenshot of the main window: $shot"
