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
  shot=$1 trace=$2
  work=$(mktemp -d)
  trap "wineserver -k >/dev/null 2>&1 || true; rm -rf \"\$work\"" EXIT
  # A virtual desktop gives the window its frame and title bar.
  wine explorer /desktop=velk,1024x768 velkapp.exe >/dev/null 2>&1 &
  desktop=$!
  deadline=$((SECONDS + 90))
  until grep -aq " inicio InicializaSistema fim" "$trace" 2>/dev/null; do
    if ! kill -0 "$desktop" 2>/dev/null; then
      echo "velkapp ended before finishing its start-up (trace: $trace)" >&2
      exit 1
    fi
    if ((SECONDS >= deadline)); then
      echo "velkapp did not finish its start-up within 90 s (trace: $trace)" >&2
      exit 1
    fi
    sleep 0.2
  done
  # The window paints after the start-up: take the screen when two captures
  # in a row are the same.
  import -window root -depth 8 "rgb:$work/a"
  deadline=$((SECONDS + 30))
  while :; do
    sleep 0.3
    import -window root -depth 8 "rgb:$work/b"
    cmp -s "$work/a" "$work/b" && break
    mv "$work/b" "$work/a"
    if ((SECONDS >= deadline)); then
      echo "the screen did not settle within 30 s after the start-up" >&2
      exit 1
    fi
  done
  /usr/bin/convert -size 1024x768 -depth 8 "rgb:$work/b" "$shot"
' _ "$shot" "$trace"
echo "screenshot of the main window: $shot"
